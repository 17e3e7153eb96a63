#include "manager/location_sigbase.h"

#include "platform/files/result_code.h"
#include "platform/files/run_time_stop.h"
#include "platform/files/text_file.h"

namespace wrenlist {

void CreateSigbaseIfMissing(const std::string& path) {
    files::TextFile file;
    file.assign(path);
    const int opened = file.reset();
    if (opened == files::kOk) {
        files::stopOnError(file.close(), "closing the sig database", path);
        return;
    }
    // Only a file that is not there is made; anything else might hold sigs that an empty file
    // would replace.
    if (opened != files::kFileNotFound) return;
    files::stopOnError(file.rewrite(), "creating the sig database", path);
    files::stopOnError(file.close(), "creating the sig database", path);
}

}  // namespace wrenlist
