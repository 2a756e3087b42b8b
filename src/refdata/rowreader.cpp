// SPDX-License-Identifier: MIT
#include "refdata/rowreader.h"

#include "refdata/conversions.h"
#include "refdata/parsedtables.h"

namespace velmora::refdata {

namespace {

// Keeps a quoted value short enough for a message box.
std::string quoted(std::string_view value) {
    constexpr size_t longest = 20;
    if (value.size() > longest) return "\"" + std::string(value.substr(0, longest)) + "...\"";
    return "\"" + std::string(value) + "\"";
}

}  // namespace

void RowFaults::note(int16_t row, std::string problem) {
    if (row == lastrow_) return;  // one row counts once, however many fields are bad
    lastrow_ = row;
    problems_.push_back(std::move(problem));
}

void RowFaults::report(MessageSink& messages) const {
    if (problems_.empty()) return;
    const bool one = problems_.size() == 1;
    const std::string rows = one ? "1 row" : std::to_string(problems_.size()) + " rows";
    messages.show(filename_ + ": " + rows + " could not be read and " + (one ? "was" : "were") +
                  " skipped (" + problems_.front() + ").");
}

std::string rowname(const TableRows& table, int16_t row) {
    return "row " + std::to_string(row + 1) + " (line " + std::to_string(table.line(row)) + ")";
}

void RowReader::straytextrow(std::string_view stray) {
    ok_ = false;
    faults_.note(row_,
                 rowname(table_, row_) + " is text, not an element: " + quoted(trimmed(stray)));
}

void RowReader::fail(int position, std::string_view problem, std::string_view value) {
    ok_ = false;
    std::string text = rowname(table_, row_) + ", attribute " + std::to_string(position);
    if (!value.empty()) text += " " + quoted(value);
    faults_.note(row_, text + " " + std::string(problem));
}

std::optional<double> RowReader::within(int position, std::optional<double> value, bool accepted,
                                        std::string_view problem) {
    if (!value) return std::nullopt;
    if (accepted) return value;
    fail(position, problem, *attribute(position));
    return std::nullopt;
}

std::optional<double> RowReader::conductorsize(int position) {
    const auto size = real(position);
    return within(position, size, size && *size > 0 && *size <= INT16_MAX,
                  "is not a conductor size (above 0, at most 32767 mm2)");
}

std::optional<double> RowReader::rating(int position) {
    const auto rated = real(position);
    return within(position, rated, rated && *rated > 0, "is not a positive rating");
}

std::optional<double> RowReader::millivolts(int position, bool zeroallowed) {
    const auto figure = real(position);
    if (zeroallowed) {
        return within(position, figure, figure && *figure >= 0, "is a negative mV/A/m figure");
    }
    return within(position, figure, figure && *figure > 0, "is not a mV/A/m figure above 0");
}

std::optional<double> RowReader::factor(int position) {
    const auto value = real(position);
    return within(position, value, value && *value > 0 && *value <= 2,
                  "is not a derating factor (above 0, at most 2)");
}

const Cell* RowReader::parsedcell(int position) const {
    return table_.parsed_->cell(row_, position);
}

std::optional<std::string_view> RowReader::attribute(int position) {
    if (table_.parsed_) {
        const Cell* cell = parsedcell(position);
        return cell ? std::optional(cell->text) : std::nullopt;
    }
    const pugi::xml_attribute found = fileattribute(position);
    if (found.empty()) return std::nullopt;
    return std::string_view(found.value());
}

std::optional<std::string_view> RowReader::text(int position) {
    const auto value = attribute(position);
    if (!value) fail(position, "is missing", {});
    return value;
}

bool RowReader::numbercell(int position, double& number) {
    if (table_.text_) {
        // A parsed attribute always has a value, empty or not, so one call tells both.
        const char* text = fileattribute(position).as_string(nullptr);
        if (text && toreal(text, number)) return true;
    } else if (const Cell* cell = parsedcell(position); cell && cell->number) {
        number = *cell->number;
        return true;
    }
    notanumber(position);
    return false;
}

void RowReader::notanumber(int position) {
    const auto text = attribute(position);
    if (text) {
        fail(position, "is not a number", *text);
    } else {
        fail(position, "is missing", {});
    }
}

std::optional<int16_t> RowReader::integer(int position) {
    double value = 0;
    if (!numbercell(position, value)) return std::nullopt;
    const std::optional<int16_t> integer = toint16(value);
    if (!integer) fail(position, "does not fit a 16-bit integer", *attribute(position));
    return integer;
}

}  // namespace velmora::refdata
