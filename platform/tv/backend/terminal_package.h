#pragma once

#include <functional>
#include <string>

namespace tv {

// Whether a Debian package is installed on this machine.
using PackageInstalled = std::function<bool(const std::string& package)>;

// True when dpkg-query reports the package as installed (false where there is no dpkg).
bool DebianPackageInstalled(const std::string& package);

// What to do about a terminal type that has no description on this machine, as the end of a
// message: the package that holds its description where that is known, else how to find it.
std::string UnknownTerminalAdvice(const std::string& name,
                                  const PackageInstalled& installed = DebianPackageInstalled);

}  // namespace tv
