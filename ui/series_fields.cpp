/*
 * Carries a series request from the two dialogs' fields to the core's reader as a list of named
 * texts. SeriesFieldTexts gathers them, TextOf and WithText look up or change one by its key, and
 * ReadSeriesFields has the core read them and turns the result into a RunRequest.
 */
#include "ui/series_fields.h"

#include <algorithm>
#include <string_view>

#include "series/fields.h"
#include "ui/input_dialog.h"
#include "ui/series_selection.h"

namespace vovazed::ui {

namespace {

// Needs kSeriesKeys in the order of the SeriesKey values, which index it.
std::string_view Key(assessment::SeriesKey key) {
    return assessment::kSeriesKeys[static_cast<std::size_t>(key)];
}

}  // namespace

FieldTexts SeriesFieldTexts(const SeriesSelection& selection, const TRTDialogForm& input) {
    using assessment::SeriesKey;
    // The chosen labels by their field names, as the reader takes them.
    std::string fields;
    for (const std::string& label : selection.ChosenCharacteristics()) {
        const std::optional<int> column = ColumnOfLabel(label);
        if (!fields.empty()) fields += ',';
        // A label without a column goes in unchanged, so the reader gets to judge it instead of
        // its being dropped here.
        fields += column ? std::string(kFields[static_cast<std::size_t>(*column)].name) : label;
    }
    return {
        {std::string(Key(SeriesKey::kSpecies)), input.SpeciesName().toStdString()},
        {std::string(Key(SeriesKey::kSiteIndex)), input.SiteIndexText().toStdString()},
        {std::string(Key(SeriesKey::kLevel)), input.LevelText().toStdString()},
        {std::string(Key(SeriesKey::kStartAge)), selection.StartAgeText().toStdString()},
        {std::string(Key(SeriesKey::kPeriods)), selection.PeriodsText().toStdString()},
        {std::string(Key(SeriesKey::kFields)), fields},
    };
}

std::string TextOf(const FieldTexts& texts, std::string_view key) {
    for (const auto& [name, text] : texts)
        if (name == key) return text;
    return {};
}

// Works on its own copy of the list, and changes only the first pair with this key.
FieldTexts WithText(FieldTexts texts, std::string_view key, std::string text) {
    for (auto& [name, value] : texts)
        if (name == key) {
            value = std::move(text);
            return texts;
        }
    texts.emplace_back(std::string(key), std::move(text));
    return texts;
}

assessment::Read<RunRequest> ReadSeriesFields(const FieldTexts& texts) {
    const std::vector<assessment::NamedValue> values(texts.begin(), texts.end());
    const assessment::Read<assessment::SeriesRequest> read = assessment::ReadSeriesRequest(values);
    if (!read) return {std::nullopt, read.failure};
    RunRequest request = assessment::RunRequestOf(*read.value);
    // With no columns read, the characteristics stay as RunRequestOf set them; otherwise the
    // columns' labels replace them in the order read, reversing the step from label to field name
    // in SeriesFieldTexts.
    if (!read.value->columns.empty()) {
        request.characteristics.clear();
        for (const int column : read.value->columns)
            request.characteristics.emplace_back(kFields[static_cast<std::size_t>(column)].label);
    }
    return {std::move(request), std::nullopt};
}

}  // namespace vovazed::ui
