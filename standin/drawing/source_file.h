#pragma once
// The file a drawing was read from, as the writer needs it to give back the same bytes for everything that did
// not change.
#include "standin/drawing/entity.h"

#include <optional>
#include <string>

namespace qv::standin {

// How the text encoding of the file was decided.
enum class EncodingOrigin { Version, Declared, Detected, Chosen };

struct SourceFile {
    std::string path;
    std::string bytes;
    std::string version = "AC1009"; // $ACADVER
    std::string encoding = "UTF-8"; // an ICU converter name
    EncodingOrigin encodingOrigin = EncodingOrigin::Version;
    std::string lineEnd = "\n";
    // The value line of $HANDSEED, when the header has one.
    std::optional<SourceSpan> handSeedValue;
    // The value line of $DWGCODEPAGE, and where the HEADER section ends, for a file that must come to declare the
    // code page its texts were guessed to be in.
    std::optional<SourceSpan> codePageValue;
    std::optional<std::string> declaredCodePage;
    std::optional<std::size_t> headerEnd;
    // Where entities added to the drawing go: before the ENDSEC of the last ENTITIES section.
    std::optional<std::size_t> entitiesEnd;
};

} // namespace qv::standin
