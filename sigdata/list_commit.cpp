#include "sigdata/list_commit.h"

#include <cstring>
#include <vector>

#include "sigdata/db_stamp.h"
#include "sigdata/locked_save.h"
#include "sigdata/sig_database.h"
#include "sigdata/sig_reports.h"
#include "sigdata/state.h"

namespace sigdata {
namespace {

// Each change made since the file last held the whole list, oldest first.
std::vector<RedoByText>& unsavedChanges() {
    return detail::caches().unsavedChanges;
}

TSigNode* lastNode() {
    TSigNode* node = sigState().SigHead;
    while (node && node->Next) node = node->Next;
    return node;
}

// Loads the database again when another program has written it since, and makes every unsaved
// change again on what it holds; SigCurrent then stands on the sig with the text it had, or on
// the last. True when it did.
bool reloadKeepingUnsaved() {
    if (!detail::dbChangedOutside()) return false;
    const std::optional<std::string> anchor = currentAnchor();
    FreeSigs();
    LoadSigs();
    for (const RedoByText& redo : unsavedChanges()) redo();
    TSigNode* same = anchor ? findSigText(*anchor) : nullptr;
    sigState().SigCurrent = same ? same : lastNode();
    return true;
}

}  // namespace

std::string sigText(const TSigNode* node) {
    return std::string(node->Text, strnlen(node->Text, kMaxRecordChars));
}

TSigNode* findSigText(const std::string& text) {
    for (TSigNode* node = sigState().SigHead; node; node = node->Next)
        if (strnlen(node->Text, kMaxRecordChars) == text.size() &&
            std::memcmp(node->Text, text.data(), text.size()) == 0)
            return node;
    return nullptr;
}

void placeCurrentAfter(const std::optional<std::string>& text) {
    SigState& state = sigState();
    if (!text) {
        state.SigCurrent = nullptr;
        return;
    }
    TSigNode* same = findSigText(*text);
    state.SigCurrent = same ? same : lastNode();
}

std::optional<std::string> currentAnchor() {
    SigState& state = sigState();
    if (!state.SigCurrent) return std::nullopt;
    return sigText(state.SigCurrent);
}

CommitResult CommitListChange(const ListChange& change, const ListChanged& changed) {
    CommitResult result;
    detail::LockedSave step(sigState().SigsDbPath);
    result.busy = !step.mayWrite();
    if (!result.busy) result.reloaded = reloadKeepingUnsaved();
    if (change) {
        if (RedoByText redo = change(result.reloaded)) unsavedChanges().push_back(std::move(redo));
    }
    if (changed) changed(result.reloaded);
    if (!result.busy && !unsavedChanges().empty() && SaveSigs()) unsavedChanges().clear();
    result.saved = !result.busy && unsavedChanges().empty();
    step.finish();
    if (result.reloaded) sigState().reports().reportDatabaseReloaded();
    if (result.busy) sigState().reports().reportSaveBusy(FileRole::SigsDb);
    return result;
}

bool ListHasUnsavedChanges() {
    return !unsavedChanges().empty();
}

bool SaveUnsavedList() {
    if (unsavedChanges().empty()) return true;
    return CommitListChange({}).saved;
}

void ForgetUnsavedList() {
    unsavedChanges().clear();
}

}  // namespace sigdata
