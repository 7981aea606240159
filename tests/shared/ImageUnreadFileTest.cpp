// The list of what a cut download did not read, beside its image: each image
// takes only its own entry, whichever of the two files was put in place last
// when a run stopped between them.
#include "shared/ImageUnreadFile.h"

#include "shared/CauseTexts.h"
#include "shared/MemoryMap.h"
#include "shared/modMainTexts.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray sideTestImage(char fill)
{
    return QByteArray(MemoryMap::ImageSize, fill);
}

bool putSideTestImage(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

ImageSpans spansOfOne(qint64 begin, qint64 end)
{
    return ImageSpans{{begin, end}};
}

bool sameSpans(const ImageSpans &a, const ImageSpans &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].begin != b[i].begin || a[i].end != b[i].end)
            return false;
    return true;
}

} // namespace

// Cut image A in place with its list; then cut image B's list written, the
// run stopped before B was put in place: A keeps its own spans. B in place:
// B's. An image C in place beside a list that does not name it (a whole
// image whose download stopped before the list was removed, or an image
// changed after its list was written): what C lacks is not known.
TEST(ImageUnreadFile, EachImageTakesOnlyItsOwnEntry)
{
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("MORVEX.DAT"));
    using State = ImageUnreadFile::Found::State;
    EXPECT_EQ(ImageUnreadFile::ForImage(image).state, State::Whole) << "no list: nothing is known unread";

    const QByteArray a = sideTestImage('a');
    ASSERT_TRUE(ImageUnreadFile::WriteBefore(image, ImageUnreadFile::Digest(a), spansOfOne(512, 1024)));
    ASSERT_TRUE(putSideTestImage(image, a));
    ImageUnreadFile::Found found = ImageUnreadFile::ForImage(image);
    EXPECT_EQ(found.state, State::Cut);
    EXPECT_TRUE(sameSpans(found.spans, spansOfOne(512, 1024)));

    const QByteArray b = sideTestImage('b');
    ASSERT_TRUE(ImageUnreadFile::WriteBefore(image, ImageUnreadFile::Digest(b), spansOfOne(4096, 8192)));
    found = ImageUnreadFile::ForImage(image);
    EXPECT_EQ(found.state, State::Cut) << "A, still in place, keeps its entry";
    EXPECT_TRUE(sameSpans(found.spans, spansOfOne(512, 1024)));
    ASSERT_TRUE(putSideTestImage(image, b));
    found = ImageUnreadFile::ForImage(image);
    EXPECT_EQ(found.state, State::Cut);
    EXPECT_TRUE(sameSpans(found.spans, spansOfOne(4096, 8192)));

    ASSERT_TRUE(putSideTestImage(image, sideTestImage('c')));
    found = ImageUnreadFile::ForImage(image);
    EXPECT_EQ(found.state, State::Damaged) << "the list holds no entry of C";
    EXPECT_EQ(found.why, modMain::LoadResText(CauseTexts::kSideFileNamesOtherImages));
    ASSERT_TRUE(ImageUnreadFile::RemoveAfterWhole(image));
    EXPECT_FALSE(QFile::exists(ImageUnreadFile::SidePath(image)));
}

// A list that is not in its form is damaged, whatever the image.
TEST(ImageUnreadFile, ListNotInItsFormIsDamaged)
{
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("MORVEX.DAT"));
    ASSERT_TRUE(putSideTestImage(image, sideTestImage('a')));
    const QByteArray digest = ImageUnreadFile::Digest(sideTestImage('a'));
    ASSERT_TRUE(ImageUnreadFile::WriteBefore(image, digest, spansOfOne(0, 512)));
    QFile side(ImageUnreadFile::SidePath(image));
    ASSERT_TRUE(side.open(QIODevice::ReadOnly));
    const QByteArray good = side.readAll();
    side.close();
    const QByteArray head = good.left(good.indexOf('\n') + 1);
    const QByteArray bad[] = {
        QByteArray(),                             // empty
        head,                                     // no entry
        "another head\n" + good.mid(head.size()), // not its head
        head + digest + '\n',                     // an entry without spans
        head + digest + " 512-0\n",               // a span that ends before it begins
        head + digest + " 0-" + QByteArray::number(MemoryMap::ImageSize + 1) + '\n', // beyond the image
        good.left(good.size() - 1),                                                  // cut short: no line end
    };
    for (const QByteArray &text : bad) {
        ASSERT_TRUE(putSideTestImage(ImageUnreadFile::SidePath(image), text));
        const ImageUnreadFile::Found found = ImageUnreadFile::ForImage(image);
        EXPECT_EQ(found.state, ImageUnreadFile::Found::State::Damaged) << text.toStdString();
        EXPECT_FALSE(found.why.isEmpty());
    }
}
