#include "ui/coefficient_install.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <stdexcept>

#include "series/atomic_file.h"
#include "series/number_format.h"

namespace vovazed::ui {

namespace {

using Kind = CoefficientFileError::Kind;

QString Path(const std::string& path) {
    return QDir::toNativeSeparators(QuotedFileText(path, 400));
}

std::string Native(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

bool SameBlock(const CoefficientTable& a, const CoefficientTable& b, const BlockLayout& layout) {
    for (int e = layout.firstElement; e < layout.firstElement + layout.size; ++e)
        if (a.Element(e) != b.Element(e)) return false;
    return a.HasBlock(layout.owner) == b.HasBlock(layout.owner);
}

}  // namespace

QString QuotedFileText(std::string_view text, int limit) {
    const QString decoded = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    QString quoted;
    int shown = 0;
    for (const QChar ch : decoded) {
        if (shown == limit) return quoted + QStringLiteral("…");
        const char16_t code = ch.unicode();
        if (code == u'\t')
            quoted += QStringLiteral("\\t");
        else if (code == u'\r')
            quoted += QStringLiteral("\\r");
        else if (code == u'\n')
            quoted += QStringLiteral("\\n");
        else if (code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0))
            quoted += QStringLiteral("\\x%1").arg(static_cast<int>(code), 2, 16, QLatin1Char('0'));
        else
            quoted += ch;
        ++shown;
    }
    return quoted;
}

QString CoefficientErrorReason(const CoefficientFileError& error) {
    const auto& d = error.Details();
    const auto arg = [&](std::size_t i) {
        return i < d.size() ? QuotedFileText(d[i]) : QStringLiteral("?");
    };
    switch (error.GetKind()) {
        case Kind::kUnreadable:
            return QStringLiteral("súbor sa nedá otvoriť na čítanie");
        case Kind::kReadError:
            return QStringLiteral("chyba pri čítaní súboru");
        case Kind::kHeader:
            return QStringLiteral("chýba hlavička „code,k,value“");
        case Kind::kFieldCount:
            return QStringLiteral("riadok má mať 3 polia (code,k,value), má %1").arg(arg(0));
        case Kind::kCodeNotInteger:
            return QStringLiteral("kód dreviny „%1“ nie je celé číslo").arg(arg(0));
        case Kind::kUnknownCode:
            return QStringLiteral(
                       "neznámy kód dreviny %1 (bloky patria kódom 1, 3, 4, 6, 7, 8, 9 a 10)")
                .arg(arg(0));
        case Kind::kKNotInteger:
            return QStringLiteral("k „%1“ nie je celé číslo").arg(arg(0));
        case Kind::kKOutOfRange:
            return QStringLiteral("k = %1 je mimo rozsahu 1 až %2 pre kód dreviny %3")
                .arg(arg(0), arg(1), arg(2));
        case Kind::kValueNotNumber:
            return QStringLiteral("hodnota „%1“ nie je číslo").arg(arg(0));
        case Kind::kValueNotFinite:
            return QStringLiteral("hodnota „%1“ nie je konečné číslo").arg(arg(0));
        case Kind::kDuplicate:
            return QStringLiteral("kód dreviny %1, k = %2 je v súbore druhýkrát")
                .arg(arg(0), arg(1));
        case Kind::kIncompleteBlock:
            return QStringLiteral(
                       "blok kódu dreviny %1 je neúplný: chýba k = %2 (blok potrebuje "
                       "k = 1 až %3)")
                .arg(arg(0), arg(1), arg(2));
        case Kind::kOther:
            break;
    }
    return QStringLiteral("súbor nemá platný obsah");
}

QString CoefficientErrorText(const QString& what, const CoefficientFileError& error) {
    QString text = what + QStringLiteral("\nSúbor: ") + Path(error.File()) + u'\n';
    if (error.Line() > 0) text += QStringLiteral("Riadok %1: ").arg(error.Line());
    QString reason = CoefficientErrorReason(error);
    if (error.Line() <= 0) reason[0] = reason[0].toUpper();
    return text + reason + u'.';
}

std::string CoefficientFileText(const CoefficientTable& table) {
    const CoefficientTable& builtIn = CoefficientTable::BuiltIn();
    std::string text = "code,k,value\n";
    for (const BlockLayout& layout : kBlockLayout) {
        if (!table.HasBlock(layout.owner) || SameBlock(table, builtIn, layout)) continue;
        for (int k = 1; k <= layout.size; ++k)
            text += std::to_string(layout.owner) + "," + std::to_string(k) + "," +
                    FormatShortest(table.Element(layout.firstElement + k - 1)) + "\n";
    }
    return text;
}

CoefficientTable InstallCoefficientFile(const QString& source, const QString& target,
                                        const CoefficientTable& inUse) {
    const std::string targetPath = Native(target);
    CoefficientTable installed = inUse;
    if (QFileInfo::exists(target)) {
        try {
            installed = LoadCoefficientFile(targetPath);
        } catch (const CoefficientFileError& e) {
            throw std::runtime_error(
                CoefficientErrorText(QStringLiteral("Nainštalované koeficienty sú chybné, nový "
                                                    "súbor sa k nim nedá pridať."),
                                     e)
                    .toStdString());
        }
    }
    CoefficientTable merged;
    try {
        merged = LoadCoefficientFile(Native(source), installed);
    } catch (const CoefficientFileError& e) {
        throw std::runtime_error(
            CoefficientErrorText(
                QStringLiteral("Súbor koeficientov sa nedá nainštalovať, nič sa nezmenilo."), e)
                .toStdString());
    }
    // What is written must read back as exactly the merged table.
    const std::string text = CoefficientFileText(merged);
    const CoefficientTable written = ParseCoefficients(text, targetPath);
    for (const BlockLayout& layout : kBlockLayout)
        if (!SameBlock(written, merged, layout))
            throw std::runtime_error("Koeficienty sa nedajú zapísať bez zmeny hodnôt.");
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        throw std::runtime_error(
            QStringLiteral("Priečinok „%1“ sa nedá vytvoriť.")
                .arg(QDir::toNativeSeparators(QFileInfo(target).absolutePath()))
                .toStdString());
    try {
        io::WriteFileAtomically(std::filesystem::path(targetPath), text);
    } catch (const io::FileWriteError& e) {
        throw std::runtime_error(
            QStringLiteral("Súbor „%1“ sa nedá zapísať: %2")
                .arg(QDir::toNativeSeparators(target), QString::fromStdString(e.Reason()))
                .toStdString());
    }
    return written;
}

}  // namespace vovazed::ui
