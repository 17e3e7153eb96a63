#pragma once

#include <memory>
#include <stdexcept>
#include <string>

// Which screen backend the application uses, and the shutdown that every exit path calls.

namespace tv {

class Backend;

// A backend that could not start (no terminal, unknown TERM). what() is one line for the user.
class ScreenStartError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The backend the next TProgram::Init() uses; without one it starts the terminal backend.
void InstallBackend(std::shared_ptr<Backend> backend);
std::shared_ptr<Backend> CurrentBackend();

// Restores the terminal (ends the screen backend). Safe to call more than once and before
// printing a fatal error; the application's destruction calls it too.
void ShutdownScreen();

// For long work that reads no input meanwhile (loading a big file): a SIGINT, SIGTERM or SIGHUP
// that came since ends the program here, the terminal restored, as it would while waiting for
// input. Cheap enough to call every few milliseconds.
void StopIfSignalled();

// Work for a program that ends by SIGINT, SIGTERM or SIGHUP: run after the terminal has been
// restored and before the signal ends the process (e.g. removing the temporary files of a save
// in progress). It is not run inside a signal handler. nullptr: nothing.
void SetSignalEndHook(void (*hook)());
void RunSignalEndHook();

}  // namespace tv
