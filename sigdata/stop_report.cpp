/*
 * Looks up the stop code's text, blanks the table's unknown-code marker, and leaves the line and
 * status to writeRunTimeStopLine.
 */
#include "sigdata/stop_report.h"

#include "sigdata/io_error_text.h"

namespace sigdata {

int reportRunTimeStop(std::ostream& err, std::string_view program, const files::RunTimeStop& stop) {
    std::string_view text = textOfIoError(stop.code());
    if (text == kUnknownIoError) text = {};
    return files::writeRunTimeStopLine(err, program, stop, text);
}

}  // namespace sigdata
