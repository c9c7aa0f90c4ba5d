/*
 * Puts the gaps of a plan into words and formats its figures. A missing figure carries a small
 * reason record, and the sentence is built from it only when a note or a figure's text is asked
 * for, in Slovak or English. The notes walk the table of plan figures in its order and write each
 * distinct reason once. The choice of the two ages behind the thinning figure also lives here,
 * because it depends on the species.
 */
#include "plan/plan_figures.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <type_traits>

#include "series/fields.h"

namespace vovazed::assessment {

namespace {

// Appends text and whole numbers.
template <class... Pieces>
void AppendAll(std::string& out, const Pieces&... pieces) {
    const auto append = [&out]<class T>(const T& piece) {
        // Sixteen characters hold any 32-bit int, at most 11 with the sign, so the conversion
        // cannot run out of room. Every other piece must convert to a string_view.
        if constexpr (std::is_same_v<T, int>) {
            std::array<char, 16> digits;
            out.append(digits.data(),
                       std::to_chars(digits.data(), digits.data() + digits.size(), piece).ptr);
        } else {
            out += std::string_view(piece);
        }
    };
    (append(pieces), ...);
}

}  // namespace

MissingReason NoStocking(const PlanStand& stand) {
    // A measured basal area without a stocking means the table had nothing to compare it with at
    // this age, so the age goes into the reason.
    if (stand.basalAreaGiven) return {MissingReason::Kind::kNoTableBasalArea, 0, stand.age};
    return {MissingReason::Kind::kNoStocking};
}

void MissingReason::Append(std::string& out, Language language) const {
    const bool sk = language == Language::kSlovak;
    switch (kind) {
        case Kind::kNoStocking:
            if (sk)
                AppendAll(out, "bez zakmenenia: zadajte zakmenenie alebo kruhovú základňu");
            else
                AppendAll(out, "no stocking: give the stocking or the basal area");
            return;
        case Kind::kNoTableBasalArea:
            if (sk)
                AppendAll(out, "bez zakmenenia: tabuľky vo veku ", age,
                          " rokov neudávajú kruhovú základňu");
            else
                AppendAll(out, "no stocking: the table gives no basal area at age ", age);
            return;
        case Kind::kNoValue: {
            // The column is used as an index into kFields without a check, so a reason of this
            // kind must carry a valid one.
            const FieldInfo& f = kFields[static_cast<std::size_t>(column)];
            if (sk)
                AppendAll(out, "tabuľky vo veku ", age, " rokov neudávajú ", f.name, " (", f.label,
                          ")");
            else
                AppendAll(out, "the table gives no ", f.name, " at age ", age);
            return;
        }
        case Kind::kTableEnds:
            if (sk)
                AppendAll(out, "tabuľky končia vekom ", lastAge,
                          " rokov; prebierka na nasledujúcich desať rokov potrebuje ich podružný "
                          "porast vo veku ",
                          age, " rokov");
            else
                AppendAll(out, "the table ends at age ", lastAge,
                          "; the thinning of the next ten years needs its secondary stand at age ",
                          age);
            return;
        case Kind::kNoArea:
            AppendAll(out, sk ? "bez výmery" : "no area given");
            return;
    }
}

std::string MissingReason::Text(Language language) const {
    std::string text;
    Append(text, language);
    return text;
}

void AppendPlanNotes(std::string& out, const PlanFigures& plan, Language language, bool withArea) {
    // One slot for each plan figure is enough, since a figure adds at most one reason. The
    // pointers refer into the plan, which outlives this call.
    std::array<const MissingReason*, kPlanFigures.size()> said{};
    std::size_t count = 0;
    for (const PlanFigureInfo& info : kPlanFigures) {
        const Figure& f = plan.*info.figure;
        if (!f.missing) continue;
        const bool part = !info.name.ends_with("_ha");
        if (part && !withArea) continue;
        // Reasons are compared by value. Without an area, all three part figures can carry the
        // same kNoArea, which is then written once.
        if (std::find_if(said.begin(), said.begin() + count, [&](const MissingReason* r) {
                return *r == *f.missing;
            }) != said.begin() + count)
            continue;
        if (count > 0) out += "; ";
        said[count++] = &*f.missing;
        f.missing->Append(out, language);
    }
}

std::string PlanNotes(const PlanFigures& plan, Language language, bool withArea) {
    std::string notes;
    AppendPlanNotes(notes, plan, language, withArea);
    return notes;
}

std::array<int, 2> ThinningAges(SpeciesCode species, int age) {
    switch (species) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 6:
        case 8:
            return {age, age + 5};
        // At age 50 this gives 55 and 60, where the species above give 50 and 55. Any code not
        // listed above lands here too.
        default:
            return {age + 5, age + 10};
    }
}

std::string FigureText(const PlanFigureInfo& info, const Figure& figure, DecimalMark mark) {
    if (figure.value)
        return WithDecimalMark(FormatFixed(*figure.value, kPlanDecimals), mark) + " " +
               std::string(info.unit);
    // The reason is worded in Slovak whatever language the notes use.
    return "– (" + (figure.missing ? figure.missing->Text(Language::kSlovak) : std::string()) + ")";
}

}  // namespace vovazed::assessment
