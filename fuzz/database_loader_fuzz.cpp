// A sig database of any bytes: both forms of LoadSigs must build the list that the load algorithm
// gives when it is run one byte at a time (records end after a NUL or 1201 bytes, reads past the
// end give 26s, a 26 where a record would begin ends the database), with sound links; SaveSigs
// must then write exactly the records of that list.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "sig_list_checks.h"
#include "sigdata/sigdata.h"

namespace {

using sigdata::kMaxRecordChars;

std::vector<std::string> modelLoad(std::string_view bytes) {
    std::vector<std::string> texts;
    std::size_t pos = 0;
    while (pos < bytes.size() && bytes[pos] != 26) {
        std::string record;
        for (;;) {
            const char byte = pos < bytes.size() ? bytes[pos++] : char(26);
            record += byte;
            if (byte == 0 || record.size() == kMaxRecordChars) break;
        }
        texts.push_back(record.substr(0, record.find('\0')));
    }
    return texts;
}

std::string modelSave(const std::vector<std::string>& texts) {
    std::string bytes;
    for (const std::string& t : texts) {
        bytes += t;
        if (t.size() < kMaxRecordChars) bytes += '\0';
    }
    return bytes;
}

// The list's texts, after checking the links, the count and SigCurrent on the last node.
std::vector<std::string> listTexts() {
    const sigdata::TSigNode* last = nullptr;
    std::vector<std::string> texts = wren_fuzz::checkedListTexts(&last);
    FUZZ_CHECK(sigdata::sigState().SigCurrent == last, "SigCurrent is the last node read");
    return texts;
}

class NoErrorReports : public sigdata::Reports {
    void reportIoError(int) override { FUZZ_CHECK(false, "no I/O error on a readable file"); }
};

void useReports(sigdata::LoadSigsVariant variant) {
    static NoErrorReports reports;
    sigdata::sigState().setReports(&reports);
    sigdata::sigState().options = {};
    sigdata::sigState().options.loadVariant = variant;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    wren_fuzz::scratchDir();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    wren_fuzz::writeFile("SIGS.DB", bytes);
    const std::vector<std::string> expected = modelLoad(bytes);

    std::optional<sigdata::ScopedSigState> fresh;
    for (auto variant :
         {sigdata::LoadSigsVariant::Manager, sigdata::LoadSigsVariant::CommandLine}) {
        fresh.emplace();
        useReports(variant);
        sigdata::sigState().SigsDbPath = "SIGS.DB";
        FUZZ_CHECK(sigdata::LoadSigs(), "a readable file loads");
        FUZZ_CHECK(listTexts() == expected, "the list the byte-at-a-time load gives");
    }

    // Saved under another name, so the loaded image is never replaced under the list.
    sigdata::sigState().SigsDbPath = "SAVED.DB";
    FUZZ_CHECK(sigdata::SaveSigs(), "the save succeeds");
    FUZZ_CHECK(wren_fuzz::readFile("SAVED.DB") == modelSave(expected), "the records of the list");

    return 0;
}
