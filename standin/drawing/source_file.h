#pragma once
// The file a drawing was read from, as the writer needs it to give back the same bytes for everything that did
// not change.
#include "standin/drawing/entity.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace qv::standin {

// The bytes of a file as they were read, which never change afterwards: the file mapped into memory, or a copy
// held there. Copies of a drawing share them, and they stay valid as long as any copy lives.
class SourceBytes {
public:
    SourceBytes() = default;
    explicit SourceBytes(std::string bytes) {
        auto held = std::make_shared<const std::string>(std::move(bytes));
        view_ = *held;
        owner_ = std::move(held);
    }
    // Bytes that the owner keeps unchanged for as long as it lives. release, when given, lets the memory that
    // holds some of them go until they are read again, which gives them back as they were (a mapped file's pages,
    // which the system still has in its file cache).
    using Release = void (*)(std::string_view bytes);
    SourceBytes(std::shared_ptr<const void> owner, std::string_view bytes, Release release = nullptr)
        : owner_(std::move(owner)), view_(bytes), release_(release) {}

    // Says that the bytes [begin, end) will not be read again soon; they stay readable all the same.
    void letGo(std::size_t begin, std::size_t end) const {
        if (release_ && begin < end && end <= view_.size())
            release_(view_.substr(begin, end - begin));
    }

    std::string_view view() const { return view_; }
    operator std::string_view() const { return view_; }
    const char* data() const { return view_.data(); }
    std::size_t size() const { return view_.size(); }
    bool empty() const { return view_.empty(); }
    friend bool operator==(const SourceBytes& bytes, std::string_view other) { return bytes.view_ == other; }

private:
    std::shared_ptr<const void> owner_;
    std::string_view view_;
    Release release_ = nullptr;
};

// How the text encoding of the file was decided.
enum class EncodingOrigin { Version, Declared, Detected, Chosen };

struct SourceFile {
    std::string path;
    SourceBytes bytes;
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
