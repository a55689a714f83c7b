#include "standin/batch/csv_table.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <memory>

namespace qv::standin {

namespace {

bool needsQuotes(std::u16string_view field) {
    return field.find_first_of(u",\"\r\n") != std::u16string_view::npos;
}

UString quoted(const UString& field) {
    if (!needsQuotes(field))
        return field;
    UString out = u"\"";
    for (char16_t ch : field) {
        if (ch == u'"')
            out += u'"';
        out += ch;
    }
    return out + u"\"";
}

// Converts strictly: ICU would otherwise write a substitute byte for every character the code page lacks.
class Encoder {
public:
    explicit Encoder(const std::string& converterName) : converter_(nullptr, ucnv_close) {
        UErrorCode status = U_ZERO_ERROR;
        converter_.reset(ucnv_open(converterName.c_str(), &status));
        if (U_FAILURE(status))
            throw CsvEncodingError("unknown text encoding \"" + converterName + "\"");
        ucnv_setFromUCallBack(converter_.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    }

    // False when the text holds a character the encoding has no bytes for.
    bool append(std::u16string_view text, std::string& out) {
        if (text.empty())
            return true;
        ucnv_resetFromUnicode(converter_.get());
        std::string bytes(text.size() * 4 + 8, '\0');
        char* target = bytes.data();
        const auto* source = reinterpret_cast<const UChar*>(text.data());
        UErrorCode status = U_ZERO_ERROR;
        ucnv_fromUnicode(converter_.get(), &target, bytes.data() + bytes.size(), &source, source + text.size(), nullptr,
                         true, &status);
        if (U_FAILURE(status))
            return false;
        out.append(bytes.data(), static_cast<std::size_t>(target - bytes.data()));
        return true;
    }

private:
    std::unique_ptr<UConverter, decltype(&ucnv_close)> converter_;
};

} // namespace

std::string formatCsv(const TsvRows& rows, const std::optional<std::string>& encoding) {
    std::string out;
    if (!encoding) {
        out = "\xEF\xBB\xBF";
        for (const auto& row : rows) {
            for (std::size_t c = 0; c < row.size(); ++c)
                out += (c > 0 ? "," : "") + toUtf8(quoted(row[c]));
            out += "\r\n";
        }
        return out;
    }
    Encoder encoder(*encoding);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            if (c > 0)
                out += ',';
            // Field by field, so that the message names the cell; the separators and quotes are ASCII, which no
            // code page the option takes uses inside a character.
            if (!encoder.append(quoted(rows[r][c]), out))
                throw CsvEncodingError("row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1) + ": \"" +
                                       toUtf8(rows[r][c]) + "\" has a character that " + *encoding + " cannot hold");
        }
        out += "\r\n";
    }
    return out;
}

TsvRows parseCsv(std::u16string_view text) {
    return parseSeparated(text, u',');
}

} // namespace qv::standin
