// The active sig writer with any sig text and any e-mail info file: the file must be exactly the
// separator (unless the sig begins with a hyphen), the sig, a line end unless it ends in CR or LF,
// the empty line, then each e-mail info line cut to 160 characters with CR LF, read by the text
// rules. A missing or unnamed e-mail info file is reported once and leaves the lines out.
//
// Input: one flag byte (bit 0: no e-mail info path, bit 1: the path names a missing file), two
// bytes of sig length (little-endian), the sig, then the e-mail info file.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "sigdata/sigdata.h"

namespace {

std::string modelActiveSig(std::string_view sig, bool withInfo, std::string_view info) {
    std::string out;
    if (sig.empty() || sig.front() != '-') out += "-- \r\n";
    out += sig;
    if (sig.empty() || (sig.back() != '\r' && sig.back() != '\n')) out += "\r\n";
    out += "\r\n";
    if (!withInfo) return out;
    wren_fuzz::ModelReader reader(info);
    while (!reader.atEnd()) out += reader.readLine(sigdata::kMaxEmailInfoLineChars) + "\r\n";
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    wren_fuzz::scratchDir();
    if (size < 3) return 0;
    const bool noPath = data[0] & 1;
    const bool missing = data[0] & 2;
    std::size_t sigLength = data[1] | (std::size_t(data[2]) << 8);
    std::string_view rest(reinterpret_cast<const char*>(data) + 3, size - 3);
    if (sigLength > rest.size()) sigLength = rest.size();
    const std::string_view given = rest.substr(0, sigLength);
    const std::string_view info = rest.substr(sigLength);

    sigdata::SigState state;
    struct CountingReports : sigdata::Reports {
        int infoReports = 0;
        void reportIoError(int) override { FUZZ_CHECK(false, "no I/O error on a scratch file"); }
        void reportEmailInfoNotOpened() override { ++infoReports; }
    } reports;
    state.setReports(&reports);
    state.options = {};
    const int& infoReports = reports.infoReports;

    ::unlink("EMAIL.INF");
    if (!missing) wren_fuzz::writeFile("EMAIL.INF", info);
    state.ActiveSigPath = "ACTIVE.SIG";
    state.EmailInfoPath = noPath ? "" : "EMAIL.INF";
    sigdata::insertAfterCurrent(state, sigdata::newSigNode(state, given));
    // A node keeps 1201 characters at most, and its text ends at a NUL.
    const std::string_view sig(state.SigCurrent->Text);
    FUZZ_CHECK(sig == given.substr(0, given.find('\0')).substr(0, sigdata::kMaxRecordChars),
               "the node holds the sig");

    FUZZ_CHECK(sigdata::WriteActiveSig(state) == sigdata::ActiveSigWrite::Written,
               "a sig is written");
    const bool withInfo = !noPath && !missing;
    FUZZ_CHECK(infoReports == (withInfo ? 0 : 1), "the e-mail info report comes once, if at all");
    FUZZ_CHECK(wren_fuzz::readFile("ACTIVE.SIG") == modelActiveSig(sig, withInfo, info),
               "the active sig file");

    return 0;
}
