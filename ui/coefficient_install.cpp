/*
 * Merges a picked coefficient file into the installed ones in memory, proves that the merged text
 * reads back unchanged, and only then touches the disk. Loader and write errors caught on the way
 * become std::runtime_error with a message for the user. The order matters: the folder and the
 * target file come last, so a refused source leaves both alone.
 */
#include "ui/coefficient_install.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <stdexcept>

#include "model/message_text.h"
#include "series/atomic_file.h"

namespace vovazed::ui {

namespace {

std::string Native(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Compares the block's elements exactly, without a tolerance, over the half-open range from
// firstElement: a first element of 10 and a size of 3 cover 10, 11 and 12. Whether the block is
// present is compared as well, since equal elements alone do not show that.
bool SameBlock(const CoefficientTable& a, const CoefficientTable& b, const BlockLayout& layout) {
    for (int e = layout.firstElement; e < layout.firstElement + layout.size; ++e)
        if (a.Element(e) != b.Element(e)) return false;
    return a.HasBlock(layout.owner) == b.HasBlock(layout.owner);
}

}  // namespace

QString QuotedFileText(std::string_view text, std::size_t limit) {
    return QString::fromStdString(EscapedText(text, limit));
}

QString CoefficientErrorText(const QString& what, const CoefficientFileError& error) {
    return QString::fromStdString(CoefficientErrorMessage(what.toStdString(), error));
}

CoefficientTable InstallCoefficientFile(const QString& source, const QString& target,
                                        const CoefficientTable& inUse) {
    const std::string targetPath = Native(target);
    // The table in use is only the starting point where no target exists; an existing target
    // replaces it entirely.
    CoefficientTable installed = inUse;
    if (QFileInfo::exists(target)) {
        try {
            installed = LoadCoefficientFile(targetPath);
        } catch (const CoefficientFileError& e) {
            // Falling back to the table in use here would overwrite whatever the faulty file
            // holds, so the installation stops instead.
            throw std::runtime_error(
                CoefficientErrorText(QStringLiteral("Nainštalované koeficienty sú chybné, nový "
                                                    "súbor sa k nim nedá pridať."),
                                     e)
                    .toStdString());
        }
    }
    CoefficientTable merged;
    try {
        // The second argument is the base that the source's blocks are laid over.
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
    // mkpath also succeeds when the folder is already there.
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
    // The table parsed from the written text, not the merged one, so the caller holds what the
    // file itself gives.
    return written;
}

}  // namespace vovazed::ui
