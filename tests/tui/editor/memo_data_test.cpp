#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "memo_dialog.h"

namespace wren_test {
namespace {

using namespace tv;

class MemoData : public MemoTest {};

std::string padded(std::string text, int blanks) {
    return text + std::string(blanks, ' ');
}

TEST_F(MemoData, SetDataReplacesTheWholeTextAndResetsTheEditor) {
    run({T("typed"), S(kbLeft)});
    ASSERT_TRUE(memo->Modified());
    ASSERT_TRUE(memo->HasSelection());

    const std::string bytes = "line one\r\nline two \xE9\r\n";
    setText(memo, bytes);
    EXPECT_EQ(text(), bytes);
    EXPECT_EQ(memo->CursorPos(), 0u);
    EXPECT_FALSE(memo->HasSelection());
    EXPECT_FALSE(memo->Modified());
    EXPECT_FALSE(TView::CommandEnabled(cmUndo));

    // Typing goes in at the start.
    run({T(">")});
    EXPECT_EQ(text(), ">" + bytes);
    EXPECT_TRUE(memo->Modified());
}

TEST_F(MemoData, GetDataGivesTheCountAndTheBytes) {
    const auto record = std::make_unique<TMemoData>();
    std::memset(record.get(), 0x55, sizeof(TMemoData));
    run({T("ab"), K(kbEnter), T("\xC3\xA9")});
    memo->GetData(record.get());
    EXPECT_EQ(record->length, 6);
    EXPECT_EQ(std::string(record->buffer, record->length), "ab\r\n\xC3\xA9");
    EXPECT_EQ(static_cast<unsigned char>(record->buffer[6]), 0x55);  // nothing written past it
    EXPECT_EQ(memo->DataSize(), sizeof(std::uint16_t) + kSigBytes);
}

// A record with room for the memo's buffer only (on the heap, so that the sanitizers see any
// byte read or written past it) carries a full memo both ways.
TEST_F(MemoData, ARecordSizedForTheMemoIsEnough) {
    using Record = TMemoRecord<kSigBytes>;
    static_assert(sizeof(Record) == kMemoRecordTextOffset + kSigBytes);
    const std::string full(kSigBytes, 'x');
    setText(memo, full);
    const auto record = std::make_unique<Record>();
    memo->GetData(record.get());
    EXPECT_EQ(record->length, kSigBytes);
    EXPECT_EQ(std::string(record->buffer, record->length), full);

    record->length = 3;
    std::memcpy(record->buffer, "abc", 3);
    memo->SetData(record.get());
    EXPECT_EQ(text(), "abc");
}

TEST_F(MemoData, AnEmptyRecordEmptiesTheMemo) {
    run({T("something")});
    setText(memo, "");
    EXPECT_EQ(text(), "");
    TMemoData record;
    memo->GetData(&record);
    EXPECT_EQ(record.length, 0);
}

TEST_F(MemoData, ALongerRecordShowsItsFirstBufferSizeBytes) {
    const auto record = std::make_unique<TMemoData>();
    record->length = 1300;
    for (int i = 0; i < 1300; ++i) record->buffer[i] = static_cast<char>('a' + i % 26);
    memo->SetData(record.get());
    EXPECT_EQ(text(), std::string(record->buffer, kSigBytes));
}

TEST_F(MemoData, ShowingTextNeverChangesItsBytes) {
    // Valid UTF-8, stray bytes, control bytes, a lone CR and a lone LF.
    const std::string bytes = "\xC3\xA9\xE9\x01\tz\rx\ny\r\n\xFF\xFE";
    setText(memo, bytes);
    run({K(kbCtrlEnd), K(kbCtrlHome), K(kbDown), K(kbDown), K(kbEnd), K(kbPgDn), K(kbPgUp)});
    TMemoData record;
    memo->GetData(&record);
    EXPECT_EQ(std::string(record.buffer, record.length), bytes);
}

TEST_F(MemoData, TextShowsAsCharactersAndStrayBytesAsTheirGlyphs) {
    setText(memo, "\xC3\xA9\xE9\x01!\r\n\xE6\x97\xA5x\rlone CR\nlone LF");
    run();
    EXPECT_EQ(row(0), padded("éΘ☺!", 36));
    EXPECT_EQ(row(1), padded("日x", 37));  // the wide character takes two columns
    EXPECT_EQ(row(2), padded("lone CR", 33));
    EXPECT_EQ(row(3), padded("lone LF", 33));
    EXPECT_EQ(rowAttrs(0), std::string(40, 'm'));
}

TEST_F(MemoData, SelectionShowsHighlighted) {
    setText(memo, "abcdef\r\nxyz");
    run({K(kbRight), S(kbRight), S(kbRight)});
    EXPECT_EQ(rowAttrs(0).substr(0, 5), "mMMmm");
    run({S(kbDown)});
    // The selected line break shows as one highlighted cell after the line.
    EXPECT_EQ(rowAttrs(0).substr(0, 8), "mMMMMMMm");
    EXPECT_EQ(rowAttrs(1).substr(0, 4), "MMMm");
}

TEST_F(MemoData, TheViewScrollsToKeepTheCursorInSight) {
    std::string text;
    for (int i = 0; i < 10; ++i) text += "line " + std::to_string(i) + "\r\n";
    text += std::string(50, 'a') + "XYZ";
    setText(memo, text);
    run({K(kbCtrlEnd)});
    EXPECT_EQ(row(0), std::string(40, ' '));  // scrolled right past the short lines
    EXPECT_EQ(row(4).substr(0, 39), std::string(36, 'a') + "XYZ");
    EXPECT_EQ(screen->cursor().where, (TPoint{2 + 39, 3 + 4}));
    run({K(kbCtrlHome)});
    EXPECT_EQ(row(0), padded("line 0", 34));
    EXPECT_EQ(screen->cursor().where, (TPoint{2, 3}));
}

}  // namespace
}  // namespace wren_test
