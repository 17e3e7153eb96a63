#include "sigdata/record_scan.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/files/file_image.h"
#include "platform/files/text_file.h"
#include "sigdata/record_reader.h"
#include "sigdata/sig_node.h"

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
    RecordReader reader({data, 0, size, size}, begin);
    RecordSpan record;
    unsigned untilCheck = kRecordsBetweenChecks;
    while (reader.position() < end) {
        if (checkForStop && *checkForStop && --untilCheck == 0) {
            untilCheck = kRecordsBetweenChecks;
            (*checkForStop)();
        }
        if (!reader.next(record)) {
            out.endsDatabase = reader.endedByMark();
            return;
        }
        // The node first: if its text then runs out of memory, nothing is left unowned.
        TSigNode* node = out.nodes.take();
        if (record.terminated) {
            // Already NUL-terminated inside the image.
            node->Text = data + record.offset;
        } else {
            node->Text = allocateText({data + record.offset, record.length},
                                      record.paddingOf26s(), files::kEndOfText);
            ++out.ownTexts;
        }
        node->Next = nullptr;
        linkAfterTail(out.head, out.tail, node, node);
        ++out.count;
    }
}

}  // namespace sigdata::detail
