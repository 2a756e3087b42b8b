// SPDX-License-Identifier: MIT
#include "batch/csvreader.h"

namespace velmora::batch {

namespace {

constexpr std::string_view byteordermark = "\xEF\xBB\xBF";

}  // namespace

CsvReader::CsvReader(std::string_view text) : text_(text) {
    if (text_.starts_with(byteordermark)) position_ = byteordermark.size();
}

bool CsvReader::atlinebreak() const {
    return !atend() && (text_[position_] == '\n' || text_[position_] == '\r');
}

void CsvReader::skiplinebreak() {
    if (text_[position_] == '\r' && position_ + 1 < text_.size() && text_[position_ + 1] == '\n') {
        ++position_;
    }
    ++position_;
    ++line_;
}

void CsvReader::readquoted(CsvRecord& record, std::string& field) {
    const std::size_t opened = line_;
    ++position_;  // the opening quote
    for (;;) {
        if (atend()) {
            record.fault = "the quoted field that begins on line " + std::to_string(opened) +
                           " has no closing quote";
            return;
        }
        if (atlinebreak()) {
            // Kept as written; only the line count needs the break recognised.
            const std::size_t start = position_;
            skiplinebreak();
            field.append(text_.substr(start, position_ - start));
            continue;
        }
        const char c = text_[position_++];
        if (c != '"') {
            field += c;
        } else if (!atend() && text_[position_] == '"') {
            field += '"';
            ++position_;
        } else {
            break;
        }
    }
    if (atend() || atlinebreak() || text_[position_] == ',') return;
    record.fault = "text follows the closing quote on line " + std::to_string(line_);
    while (!atend() && !atlinebreak()) ++position_;
}

void CsvReader::readplain(std::string& field) {
    const std::size_t start = position_;
    while (!atend() && !atlinebreak() && text_[position_] != ',') ++position_;
    field.assign(text_.substr(start, position_ - start));
}

std::optional<CsvRecord> CsvReader::next() {
    if (atend()) return std::nullopt;
    CsvRecord record;
    record.line = line_;
    for (;;) {
        std::string& field = record.fields.emplace_back();
        if (!atend() && text_[position_] == '"') {
            readquoted(record, field);
        } else {
            readplain(field);
        }
        if (atend()) return record;
        if (atlinebreak()) {
            skiplinebreak();
            return record;
        }
        ++position_;  // the comma
    }
}

}  // namespace velmora::batch
