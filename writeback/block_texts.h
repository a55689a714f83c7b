#pragma once
// What the update does with the texts a block brings: an attribute's value is the reference's own and is written
// (emptied, never erased, so the block keeps its attribute for the next value); a text of the block's definition
// is drawn by every reference of the block, so it is shown and never written.
#include "base/ustring.h"
#include "table/drawing_records.h"

namespace qv {

inline constexpr char16_t kBlockTextRefusal[] =
    u"書き込み不可: ブロック定義の中の文字です. 書き換えるとそのブロックのすべての参照が変わります.";
inline constexpr char16_t kNoReferenceBesideBlocks[] =
    u"新規作成不可: この列の文字はブロックの属性またはブロックの中の文字だけで, 複写元になる TEXT や MTEXT "
    u"がありません.";
inline constexpr char16_t kAttributeEmptied[] = u"属性の値を空にします. 属性とブロックは残ります.";

// Whether a new text may copy a text of this kind.
inline bool CopiesAsReference(TextKind kind) {
    return kind == TextKind::Text || kind == TextKind::MText;
}

inline bool FromBlock(TextKind kind) {
    return kind == TextKind::Attribute || kind == TextKind::BlockText;
}

} // namespace qv
