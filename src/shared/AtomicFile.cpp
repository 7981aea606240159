#include "shared/AtomicFile.h"
#include "shared/CauseTexts.h"
#include "shared/modMainTexts.h"

#include <QSaveFile>

#include <filesystem>
#include <system_error>

namespace AtomicFile {

bool Write(const QString &path, const QByteArray &bytes, QString *error,
           const std::function<void(QSaveFile &)> &beforeCommit)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why.isEmpty() ? modMain::LoadResText(CauseTexts::kFileNotReplaced) : why;
        return false;
    };
    // Unbuffered, so that a disk that fills up shows as a short write here:
    // through the buffer a short write can go unnoticed and the commit would
    // put a truncated file in place of the old one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return fail(why);
    }
    if (beforeCommit)
        beforeCommit(file);
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

bool Replace(const QString &from, const QString &to, QString *error)
{
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(from.toStdString()),
                            std::filesystem::path(to.toStdString()), ec);
    if (ec && error)
        *error = QString::fromStdString(ec.message());
    return !ec;
}

} // namespace AtomicFile
