// A sig database of any bytes: both forms of LoadSigs must build the list that the load algorithm
// gives when it is run one byte at a time (records end after a NUL or 1201 bytes, reads past the
// end give 26s, a 26 where a record would begin ends the database), with sound links; SaveSigs
// must then write exactly the records of that list. The count that wrenpick makes instead of a
// load must find as many records, and read each one back as that list holds it, with its pieces
// cut where the input says and read on one thread or (for one input in eight) several.

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "sig_list_checks.h"
#include "sigdata/record_count.h"
#include "sigdata/sigdata.h"

namespace {

using sigdata::kMaxRecordChars;

std::string modelSave(const std::vector<std::string>& texts) {
    std::string bytes;
    for (const std::string& t : texts) {
        bytes += t;
        if (t.size() < kMaxRecordChars) bytes += '\0';
    }
    return bytes;
}

// The list's texts, after checking the links, the count and SigCurrent on the last node.
std::vector<std::string> listTexts(const sigdata::SigState& state) {
    const sigdata::TSigNode* last = nullptr;
    std::vector<std::string> texts = wren_fuzz::checkedListTexts(state, &last);
    FUZZ_CHECK(state.SigCurrent == last, "SigCurrent is the last node read");
    return texts;
}

class NoErrorReports : public sigdata::Reports {
    void reportIoError(int) override { FUZZ_CHECK(false, "no I/O error on a readable file"); }
};

void useReports(sigdata::SigState& state, sigdata::LoadSigsVariant variant) {
    static NoErrorReports reports;
    state.setReports(&reports);
    state.options = {};
    state.options.loadVariant = variant;
}

// The records counted in pieces of a size taken from the input, each read back by its index.
void checkCount(const std::vector<std::string>& expected, std::size_t size, std::uint8_t shape) {
    namespace d = sigdata::detail;
    const std::size_t piece = 1 + (shape * 37u) % 1400;
    // Starting threads costs a sanitized build dearly: several threads for one input in eight.
    for (unsigned threads : {1u, shape % 8 == 0 ? 4u : 1u}) {
        d::setCountTuning({piece, threads > 1 ? 0 : std::size_t{1} << 30, threads});
        d::RecordCount count;
        const int fd = ::open("SIGS.DB", O_RDONLY | O_CLOEXEC);
        FUZZ_CHECK(fd >= 0, "the database opens");
        FUZZ_CHECK(count.count(fd, size), "a file that does not change is counted");
        FUZZ_CHECK(count.total() == expected.size(), "the count finds every record");
        char text[kMaxRecordChars + 1];
        for (std::size_t i = 0; i < expected.size(); ++i) {
            FUZZ_CHECK(count.readRecord(i, text), "every counted record reads back");
            FUZZ_CHECK(expected[i] == text, "a record read back is the one the load gives");
        }
        ::close(fd);
    }
    d::setCountTuning({});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    wren_fuzz::scratchDir();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    wren_fuzz::writeFile("SIGS.DB", bytes);
    const std::vector<std::string> expected = wren_fuzz::modelDatabaseRecords(bytes);
    if (!bytes.empty()) checkCount(expected, size, data[0]);

    std::optional<sigdata::SigState> fresh;
    for (auto variant :
         {sigdata::LoadSigsVariant::Manager, sigdata::LoadSigsVariant::CommandLine}) {
        sigdata::SigState& state = fresh.emplace();
        useReports(state, variant);
        state.SigsDbPath = "SIGS.DB";
        FUZZ_CHECK(sigdata::LoadSigs(state), "a readable file loads");
        FUZZ_CHECK(listTexts(state) == expected, "the list the byte-at-a-time load gives");
    }

    // Saved under another name, so the loaded image is never replaced under the list.
    fresh->SigsDbPath = "SAVED.DB";
    FUZZ_CHECK(sigdata::SaveSigs(*fresh), "the save succeeds");
    FUZZ_CHECK(wren_fuzz::readFile("SAVED.DB") == modelSave(expected), "the records of the list");

    return 0;
}
