#include "sigdata/record_scan.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/files/file_image.h"
#include "platform/files/text_file.h"
#include "sigdata/nul_finder.h"

namespace sigdata::detail {
namespace {

constexpr std::size_t kSampleBytes = 64u << 10;
// At most about 80 MB of records between two calls of checkForStop.
constexpr unsigned kRecordsBetweenChecks = 1u << 16;

// About how many records [begin, end) holds, from the NULs of its first 64 KiB and a little more;
// it only sizes the node chunks, so fresh node memory is not faulted in for nothing.
std::size_t estimateRecords(const char* data, std::size_t begin, std::size_t end) {
    const std::size_t length = end - begin;
    const std::size_t sample = std::min(length, kSampleBytes);
    const auto nuls =
        static_cast<std::size_t>(std::count(data + begin, data + begin + sample, '\0'));
    const std::size_t records = std::max(nuls, sample / kMaxRecordChars) + 1;
    return records * (length / sample) + records + records / 8;
}

}  // namespace

void ScannedRecords::releaseOwnTexts(const char* image, std::size_t size) noexcept {
    for (TSigNode* node = head; node && ownTexts > 0; node = node->Next) {
        if (files::pointsInto(node->Text, image, size)) continue;
        std::free(const_cast<char*>(node->Text));
        --ownTexts;
    }
}

void scanRecords(const char* data, std::size_t size, std::size_t begin, std::size_t end,
                 ScannedRecords& out, const std::function<void()>* checkForStop) {
    out.nodes.expect(estimateRecords(data, begin, end));
    NulFinder nuls(data, size);
    std::size_t pos = begin;
    unsigned untilCheck = kRecordsBetweenChecks;
    while (pos < end) {
        if (checkForStop && *checkForStop && --untilCheck == 0) {
            untilCheck = kRecordsBetweenChecks;
            (*checkForStop)();
        }
        if (data[pos] == files::kEndOfText) {
            out.endsDatabase = true;
            return;
        }
        const std::size_t limit = std::min(size - pos, kMaxRecordChars);
        const std::size_t nul = nuls.find(pos, pos + limit);
        // The node first: if its text then runs out of memory, nothing is left unowned.
        TSigNode* node = out.nodes.take();
        if (nul != NulFinder::kNone) {
            // Already NUL-terminated inside the image.
            node->Text = data + pos;
            pos = nul + 1;
        } else if (limit == kMaxRecordChars) {
            node->Text = allocateText({data + pos, limit}, 0, 0);
            ++out.ownTexts;
            pos += limit;
        } else {
            // The file ends inside the record: the reads past the end gave 26s up to the record's
            // limit.
            node->Text =
                allocateText({data + pos, limit}, kMaxRecordChars - limit, files::kEndOfText);
            ++out.ownTexts;
            pos += limit;
        }
        node->Next = nullptr;
        node->Prev = out.tail;
        if (out.tail)
            out.tail->Next = node;
        else
            out.head = node;
        out.tail = node;
        ++out.count;
    }
}

}  // namespace sigdata::detail
