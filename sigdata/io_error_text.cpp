/*
 * Fills a table of message texts by result code and looks codes up in it, filling it anew at each
 * lookup.
 */
#include "sigdata/io_error_text.h"

namespace sigdata {

std::array<std::string, kIoErrorTextCount> IoErrorText;

void FillIoErrorText() {
    // Codes without a text of their own, such as 1 or 6, keep this one.
    for (int code = 1; code < kIoErrorTextCount; ++code) IoErrorText[code] = kUnknownIoError;
    IoErrorText[0] = "No error occurred";
    IoErrorText[2] = "File could not be found";
    IoErrorText[3] = "Path not be found";
    IoErrorText[4] = "Too many open files";
    IoErrorText[5] = "File access denied";
    IoErrorText[100] = "Disk read error";
    IoErrorText[101] = "Disk write error";
    IoErrorText[102] = "File not assigned";
    IoErrorText[103] = "File not open";
}

std::string_view ioErrorText(int code) {
    FillIoErrorText();
    // Tested before indexing: 110 is the last entry, so 111 and -1 both end here.
    if (code < 0 || code >= kIoErrorTextCount) return kUnknownIoError;
    return IoErrorText[code];
}

}  // namespace sigdata
