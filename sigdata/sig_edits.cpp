#include "sigdata/sig_edits.h"

#include <cstring>
#include <optional>
#include <string>

#include "sigdata/db_stamp.h"
#include "sigdata/hooks.h"
#include "sigdata/sig_database.h"
#include "sigdata/sig_list.h"

namespace sigdata {
namespace {

std::string textOf(const TSigNode* node) {
    return std::string(node->Text, strnlen(node->Text, kMaxRecordChars));
}

// The first node with this text, or nothing.
TSigNode* findText(const std::string& text) {
    for (TSigNode* node = SigHead; node; node = node->Next)
        if (textOf(node) == text) return node;
    return nullptr;
}

TSigNode* lastNode() {
    TSigNode* node = SigHead;
    while (node && node->Next) node = node->Next;
    return node;
}

// Loads the database again when another program has written it since; true when it did.
bool reloadListIfChanged() {
    if (!detail::dbChangedOutside()) return false;
    FreeSigs();
    LoadSigs();
    return true;
}

}  // namespace

bool reloadIfChangedOutside() {
    std::optional<std::string> anchor;
    if (SigCurrent) anchor = textOf(SigCurrent);
    if (!reloadListIfChanged()) return false;
    TSigNode* same = anchor ? findText(*anchor) : nullptr;
    SigCurrent = same ? same : lastNode();
    return true;
}

void reportDatabaseReloaded() {
    if (hooks().reportDatabaseReloaded) hooks().reportDatabaseReloaded();
}

bool AddSig(std::string_view text, const ListChanged& changed) {
    const bool reloaded = reloadIfChangedOutside();
    insertAfterCurrent(newSigNode(text));
    if (changed) changed(reloaded);
    SaveSigs();
    if (reloaded) reportDatabaseReloaded();
    return reloaded;
}

bool DeleteSig(TSigNode* node, const ListChanged& changed) {
    const std::string text = textOf(node);
    const bool reloaded = reloadListIfChanged();
    if (reloaded) node = findText(text);
    if (node) {
        SigCurrent = node;
        unlinkSig(node);
        releaseSig(node);
    }
    if (changed) changed(reloaded);
    if (node) SaveSigs();
    if (reloaded) reportDatabaseReloaded();
    return reloaded;
}

}  // namespace sigdata
