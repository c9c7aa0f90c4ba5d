/*
 * Decides whether a stand is assessed on the model or on a yield table, and brings both kinds of
 * assessment into one StandResult. A stand that names a table goes to that table alone. Otherwise
 * the model is asked first, and the table serving the species is tried only when the model fails
 * as not computable and no level was given. ServiceOf finds that table both for the assessment
 * and, through TableOfStand, for what a form offers, so a change to the choice belongs there.
 */
#include "request/stand_result.h"

#include <utility>
#include <vector>

#include "words/catalogue.h"
#include "words/labels.h"

namespace vovazed::assessment {

namespace {

// A species given beside a table: the one the table names, or an error saying which it names.
std::optional<Error> SpeciesAgainstTable(const StandInput& stand, const TabulatedTable& table) {
    // Code 0 is taken as no species given, so nothing can contradict the table.
    if (stand.species == 0) return std::nullopt;
    const std::string named = table.Data().Meta("species");
    const SpeciesInfo* tableSpecies = SpeciesOfText(named);
    // Codes are compared, not texts, so different spellings of one species agree. A table text
    // that resolves to no species counts as a mismatch.
    if (tableSpecies != nullptr && tableSpecies->code == stand.species) return std::nullopt;
    const SpeciesInfo* info = FindSpecies(stand.species);
    const std::string given = info != nullptr ? std::string(info->name) : "?";
    const std::string name = QuotedText(table.Name(), Language::kEnglish);
    const std::string nazov = QuotedText(table.Name(), Language::kSlovak);
    return named.empty()
               ? Error{ErrorKind::kWrongArgument,
                       "the table " + name + " names no species, so not " + given +
                           "; give the table without the species",
                       "Tabuľka " + nazov + " neuvádza drevinu, a teda ani " + given +
                           "; zadajte tabuľku bez dreviny."}
               : Error{ErrorKind::kWrongArgument,
                       "the table " + name + " is of " + EscapedText(named) + ", not " + given +
                           "; give a table of " + given + " or the table without the species",
                       "Tabuľka " + nazov + " je pre drevinu " + EscapedText(named) + ", nie " +
                           given + "; zadajte tabuľku dreviny " + given +
                           " alebo tabuľku bez dreviny."};
}

}  // namespace

// Leaves table null, which is what makes Tabulated() false, and extrapolated at false.
StandResult ResultOf(const StandAssessment& assessment) {
    StandResult result;
    result.siteIndex = assessment.siteIndex;
    result.siteIndexClass = assessment.siteIndexClass;
    result.stocking = assessment.stocking;
    result.values = assessment.values;
    result.plan = assessment.plan;
    return result;
}

// The plan keeps its default here: it needs values at later ages, which the AssessStand taking a
// table looks up afterwards.
StandResult ResultOf(const TableAssessment& assessment, TablePtr table) {
    StandResult result;
    result.siteIndex = assessment.siteIndex;
    result.siteIndexClass = assessment.siteIndexClass;
    result.stocking = assessment.stocking;
    result.values = assessment.values;
    result.table = std::move(table);
    result.extrapolated = assessment.extrapolated;
    return result;
}

Outcome<StandResult> AssessStand(const TablePtr& table, const StandInput& stand,
                                 DecimalMark slovakMark) {
    const Outcome<TableAssessment> outcome = AssessStand(*table, stand, slovakMark);
    if (!outcome) return outcome.Failure();
    StandResult result = ResultOf(outcome.Value(), table);
    // A stocking given with the stand replaces the assessed one, and must do so before PlanOf
    // reads it. Adding 0.0 turns -0 into 0.
    if (stand.stocking) result.stocking = *stand.stocking + 0.0;
    // A printed table's secondary stand is the removal at the row's age, the five years before
    // it: the next ten years are the rows five and ten years on.
    const std::vector<int> ages = table->Ages();
    // For a stand of age 50 the later ages passed are 55 and 60, and the last argument is the
    // table's last age, or the stand's own age if the table lists none.
    result.plan = PlanOf(
        PlanStandOf(stand), result.stocking,
        [&](int column, int age) -> std::optional<double> {
            // The stand's own age is answered from the values already computed; other ages are
            // read from the table at the same site index.
            if (age == stand.age) return result.values[static_cast<std::size_t>(column)];
            const Outcome<std::optional<double>> v =
                TableValue(*table, column, result.siteIndex, age, result.extrapolated);
            // A failed lookup is handed on as no value, so it does not fail the whole assessment.
            return v ? v.Value() : std::nullopt;
        },
        {stand.age + 5, stand.age + 10}, ages.empty() ? stand.age : ages.back());
    return result;
}

Outcome<StandResult> AssessStand(const ReferenceGrids& grids, const TableCache* tables,
                                 const StandInput& stand, DecimalMark slovakMark) {
    // A named table is binding: if it cannot be had or is of another species, the error is
    // returned and the model is not tried.
    if (!stand.table.empty()) {
        if (tables == nullptr)
            return Error{ErrorKind::kWrongArgument, "no yield tables are offered here",
                         "Tabuľky sa tu neponúkajú."};
        const Outcome<TablePtr> table = tables->Table(stand.table);
        if (!table) return table.Failure();
        // Has to come before the assessment, because the overload that takes a table does not
        // compare species.
        if (auto e = SpeciesAgainstTable(stand, *table.Value())) return *e;
        return AssessStand(table.Value(), stand, slovakMark);
    }
    const Outcome<StandAssessment> model = AssessStand(grids, stand, slovakMark);
    if (model) return ResultOf(model.Value());
    // A level is the model's: a table has none to offer.
    if (tables == nullptr || model.Failure().kind != ErrorKind::kNotComputable ||
        stand.variant.level != 0)
        return model.Failure();
    // The model can fail as not computable although ServiceOf finds the species computable. No
    // table is set then, and the model's own error is returned below.
    const SpeciesService service = ServiceOf(grids, tables, stand.species);
    if (service.tableProblem) return *service.tableProblem;
    if (!service.table) return model.Failure();
    return AssessStand(service.table, stand, slovakMark);
}

// At most one of computable, table and tableProblem is set. None is set when the species is not
// computable and there is no cache or no table names it.
SpeciesService ServiceOf(const ReferenceGrids& grids, const TableCache* tables,
                         SpeciesCode species) {
    SpeciesService service;
    service.computable = grids.Table().CanCompute(species);
    // Stops before the cache is asked, so a table naming a computable species does not displace
    // the model.
    if (service.computable || tables == nullptr) return service;
    // Two layers: a failure is a problem to report, while success with an empty optional means
    // that no table serves the species.
    const Outcome<std::optional<TablePtr>> served = tables->TableOfSpecies(species);
    if (!served)
        service.tableProblem = served.Failure();
    else if (served.Value())
        service.table = *served.Value();
    return service;
}

TablePtr TableOfStand(const ReferenceGrids& grids, const TableCache& tables,
                      const StandInput& stand) {
    if (!stand.table.empty()) {
        // The error is dropped here, and the species' own table is not tried in place of the named
        // one.
        const Outcome<TablePtr> table = tables.Table(stand.table);
        return table ? table.Value() : nullptr;
    }
    // A level is the model's: a table has none to offer.
    if (FindSpecies(stand.species) == nullptr || stand.variant.level != 0) return nullptr;
    return ServiceOf(grids, &tables, stand.species).table;
}

bool OffersTopHeight(const ReferenceGrids& grids, const TableCache* tables,
                     const StandInput& stand) {
    // Once a table is found it decides alone: without a top height column the answer is false,
    // whatever the model could give.
    if (tables != nullptr)
        if (const TablePtr table = TableOfStand(grids, *tables, stand))
            return table->HeightColumnOf(HeightKind::kTop).has_value();
    // Reached with no table at hand. A stand that names one gets false here, since AssessStand
    // would not turn to the model for it either.
    return stand.table.empty() && FindSpecies(stand.species) != nullptr &&
           grids.Table().CanCompute(stand.species) &&
           GivesTopHeight(grids, stand.species, stand.variant);
}

std::string TabulatedNote(const StandResult& result, Language language) {
    if (!result.Tabulated()) return {};
    return words::Say(words::Word::kTabulated, language, {result.table->Name()});
}

std::string ExtrapolatedNote(const StandResult& result, Language language) {
    // Of the two ResultOf forms only the one for tables sets this flag, so model results get no
    // note.
    if (!result.extrapolated) return {};
    return language == Language::kSlovak
               ? "extrapolované: mimo krajnej bonity tabuľky, najviac o jeden stupeň"
               : "extrapolated: beyond the table's outermost class, by at most one class step";
}

}  // namespace vovazed::assessment
