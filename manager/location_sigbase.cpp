#include "manager/location_sigbase.h"

#include "manager/reports.h"
#include "platform/files/result_code.h"
#include "platform/files/run_time_stop.h"
#include "platform/files/text_file.h"

namespace wrenlist {

bool CreateSigbaseIfMissing(const std::string& path) {
    files::TextFile file;
    file.assign(path);
    const int opened = file.reset();
    if (opened == files::kOk) {
        files::stopOnError(file.close(), "closing the sig database", path);
        return true;
    }
    // Only a file that is not there is made; anything else might hold sigs that an empty file
    // would replace.
    if (opened != files::kFileNotFound) return true;
    int code = file.rewrite();
    if (code == files::kOk) code = file.close();
    if (code == files::kOk) return true;
    file.abandon();
    ReportIoError(code);
    return false;
}

}  // namespace wrenlist
