// SPDX-License-Identifier: MIT
// Comma-separated records as spreadsheets write them: fields in double quotes may hold commas,
// line breaks and doubled quotes; a UTF-8 byte-order mark at the start is skipped. Needs
// nothing but the standard library, so any input can be thrown at it on its own.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::batch {

struct CsvRecord {
    std::size_t line = 0;  // the line on which the record begins, counting from 1
    std::vector<std::string> fields;
    // Empty when the record was read cleanly. A faulty record keeps what was read of it.
    std::string fault;
};

class CsvReader {
  public:
    // The text must outlive the reader.
    explicit CsvReader(std::string_view text);

    // The next record, no value at the end of the text. CR LF, LF and a lone CR each end a
    // line. A quote inside an unquoted field is kept as a character. After text that follows
    // a closing quote, the rest of that line is skipped and reading goes on with the next
    // line; a quote that is never closed takes the rest of the text.
    std::optional<CsvRecord> next();

  private:
    bool atend() const { return position_ >= text_.size(); }
    bool atlinebreak() const;
    void skiplinebreak();
    void readquoted(CsvRecord& record, std::string& field);
    void readplain(std::string& field);

    std::string_view text_;
    std::size_t position_ = 0;
    std::size_t line_ = 1;
};

}  // namespace velmora::batch
