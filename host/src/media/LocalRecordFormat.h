#pragma once

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>
#include <QVector>

// The host's local record file: a header, then one chunk per picture (a JPEG
// with its time from the start of the recording), then an end chunk that
// holds the number of pictures. A file without the end chunk (a recorder that
// was cut off) still plays up to its last whole chunk.
//
//   header: "KVLR" | u16 version (1) | u16 width | u16 height | u16 fps
//   chunk:  u8 'V' | u32 time ms | u32 size | size bytes of JPEG
//   end:    u8 'E' | u32 picture count
// All numbers are little-endian.
namespace LocalRecordFormat {

constexpr char kMagic[4] = {'K', 'V', 'L', 'R'};
constexpr quint16 kVersion = 1;

class Writer
{
public:
    bool open(const QString &path, int width, int height, int fps);
    bool addFrame(const QImage &frame, quint32 timeMs);
    // Writes the end chunk and closes the file; true when everything was written.
    bool close();
    bool isOpen() const { return m_file.isOpen(); }
    QString path() const { return m_file.fileName(); }
    int frameCount() const { return m_frames; }

private:
    QFile m_file;
    int m_frames = 0;
    bool m_ok = true;
};

struct Frame
{
    quint32 timeMs;
    QByteArray jpeg;
};

struct Recording
{
    int width = 0;
    int height = 0;
    int fps = 0;
    bool complete = false;
    QVector<Frame> frames;
};

// Reads a whole recording. Returns false (with error set) for a file that is
// missing, unreadable or not a local record file.
bool read(const QString &path, Recording &out, QString *error = nullptr);

} // namespace LocalRecordFormat
