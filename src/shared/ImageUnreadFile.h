#pragma once
// The side file of a memory image that a download could not read in full:
// "MORVEX.DAT.unread" beside "MORVEX.DAT" lists the byte spans the download
// did not read. Those bytes are blank in the image, yet not known to be
// erased, and only this file tells them from flash that was never written:
// an import of the image takes the spans from it and stores exactly the logs
// the download stored.
//
// The file and the image must never disagree, though they are two files put
// in place one after the other. So each entry of the side file names the
// image it belongs to by the digest of its bytes, and an image takes only an
// entry with its own digest:
// - before a cut image replaces the image, the side file is written with the
//   new image's entry and keeps the entry of the image lying there (a stop
//   between the two steps leaves each image with its own entry);
// - after a whole image has replaced it, the side file is removed.
// A side file that cannot be read, is not in its form, or holds no entry of
// the image beside it is damaged: that image's history is then not known
// (it may be a cut image whose list was lost, or a whole one put in place
// by a download that stopped before its list was removed), so it is not
// known to be whole, and the caller says so rather than store logs that may
// be cut short.

#include "shared/ImageSpans.h"

#include <QByteArray>
#include <QString>

namespace ImageUnreadFile {

// The side file of the image at imagePath.
QString SidePath(const QString &imagePath);

// The digest that names an image's bytes in the side file.
QByteArray Digest(const QByteArray &image);
// The digest of the image file at path; false with the reason when it
// cannot be read.
bool DigestOfFile(const QString &path, QByteArray &digest, QString *why = nullptr);

struct Found {
    enum class State {
        Whole,   // no side file
        Cut,     // the image's entry: spans holds what was not read
        Damaged, // the side file cannot be read, is not in its form or
                 // holds no entry of this image (why)
    };
    State state = State::Whole;
    ImageSpans spans;
    QString why;
};

// What the side file beside the image at imagePath says of that image.
Found ForImage(const QString &imagePath);

// Before an image whose digest is `digest` replaces the one at imagePath:
// writes the side file with the new image's unread spans, keeping the entry
// of the image lying at imagePath now. False with the reason when it could
// not be written (the new image must then not be put in place).
bool WriteBefore(const QString &imagePath, const QByteArray &digest, const ImageSpans &spans,
                 QString *why = nullptr);

// After a whole image was put at imagePath: removes its side file. False
// with the reason when one is there and could not be removed (it holds no
// entry of the whole image).
bool RemoveAfterWhole(const QString &imagePath, QString *why = nullptr);

// Before the image at imagePath is renamed to newImagePath: copies its side
// file, if any, to the new image's side file (removed again by
// DropAfterRename once the image has been renamed). False with the reason
// when it could not be copied (the image must then stay where it is).
bool CopyBeforeRename(const QString &imagePath, const QString &newImagePath, QString *why = nullptr);
// After the image was renamed away from imagePath: its old side file goes.
void DropAfterRename(const QString &imagePath);

} // namespace ImageUnreadFile
