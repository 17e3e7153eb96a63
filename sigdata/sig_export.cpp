/*
 * Writes the list as quotations, collecting them in a buffer that goes to a TextFile in pieces.
 * The first failing code ends the loop, abandons the output and is reported, so a count is
 * returned only after a successful close.
 */
#include "sigdata/sig_export.h"

#include "platform/files/result_code.h"
#include "platform/files/text_file.h"
#include "sigdata/file_roles.h"
#include "sigdata/sig_list.h"
#include "sigdata/sig_reports.h"
#include "sigdata/state.h"

namespace sigdata {
namespace {

void appendLine(std::string_view line, std::string& out) {
    if (line == "%") out += ' ';
    out += line;
    out += '\n';
}

}  // namespace

void appendQuotation(std::string_view sig, std::string& out) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < sig.size(); ++i) {
        const char c = sig[i];
        if (c != '\r' && c != '\n') continue;
        appendLine(sig.substr(start, i - start), out);
        // Skips the LF of a CR LF pair, so "a\r\nb" gives the lines "a" and "b" with no empty one
        // between.
        if (c == '\r' && i + 1 < sig.size() && sig[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Runs even when nothing is left: "a\n" is written as "a", an empty line and "%".
    appendLine(sig.substr(start), out);
    out += "%\n";
}

std::optional<std::size_t> ExportSigs(const SigState& state, const std::string& path) {
    const auto report = [&state](int code) {
        state.reports().reportIoError(code);
        return std::nullopt;
    };
    // One file, one role: an export over a location's file would destroy it.
    if (heldFileRole(state, path)) return report(files::kAccessDenied);
    files::TextFile out;
    out.assign(path);
    int code = out.rewrite();
    std::size_t count = 0;
    // Handed to the file in pieces of about 64 KiB: one call per sig costs more than the sig.
    constexpr std::size_t kPiece = 64 * 1024;
    std::string buffer;
    // The buffer is below kPiece before each sig, so the extra room takes the last one: 1201
    // characters alternating "%" and LF grow to 1805.
    buffer.reserve(kPiece + 2 * kMaxRecordChars);
    for (const TSigNode* node = state.SigHead; node && code == files::kOk; node = node->Next) {
        appendQuotation(nodeText(node), buffer);
        ++count;
        if (buffer.size() >= kPiece) {
            code = out.write(buffer);
            buffer.clear();
        }
    }
    if (code == files::kOk && !buffer.empty()) code = out.write(buffer);
    if (code == files::kOk)
        code = out.close();
    else
        out.abandon();
    if (code != files::kOk) return report(code);
    return count;
}

}  // namespace sigdata
