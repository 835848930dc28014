#include "media/LocalRecordFormat.h"

#include <QBuffer>
#include <QDataStream>
#include <cstring>

namespace LocalRecordFormat {

bool Writer::open(const QString &path, int width, int height, int fps)
{
    m_frames = 0;
    m_ok = true;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QDataStream out(&m_file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData(kMagic, 4);
    out << kVersion << quint16(width) << quint16(height) << quint16(fps);
    m_ok = out.status() == QDataStream::Ok;
    if (!m_ok)
        m_file.close();
    return m_ok;
}

bool Writer::addFrame(const QImage &frame, quint32 timeMs)
{
    if (!m_file.isOpen())
        return false;
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!frame.save(&buffer, "JPG", 75))
        return false;
    QDataStream out(&m_file);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint8('V') << timeMs << quint32(jpeg.size());
    out.writeRawData(jpeg.constData(), jpeg.size());
    if (out.status() != QDataStream::Ok) {
        m_ok = false;
        return false;
    }
    ++m_frames;
    return true;
}

bool Writer::close()
{
    if (!m_file.isOpen())
        return false;
    QDataStream out(&m_file);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint8('E') << quint32(m_frames);
    m_ok = m_ok && out.status() == QDataStream::Ok && m_file.flush();
    m_file.close();
    return m_ok;
}

bool read(const QString &path, Recording &out, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot open %1").arg(path));
    QDataStream in(&file);
    in.setByteOrder(QDataStream::LittleEndian);
    char magic[4] = {};
    if (in.readRawData(magic, 4) != 4 || memcmp(magic, kMagic, 4) != 0)
        return fail(QStringLiteral("%1 is not a local record file").arg(path));
    quint16 version = 0, width = 0, height = 0, fps = 0;
    in >> version >> width >> height >> fps;
    if (in.status() != QDataStream::Ok || version != kVersion)
        return fail(QStringLiteral("%1 has an unknown record version").arg(path));
    out = Recording();
    out.width = width;
    out.height = height;
    out.fps = fps;
    const qint64 fileSize = file.size();
    while (!in.atEnd()) {
        quint8 type = 0;
        in >> type;
        if (type == 'E') {
            quint32 count = 0;
            in >> count;
            out.complete = in.status() == QDataStream::Ok && count == quint32(out.frames.size());
            break;
        }
        if (type != 'V')
            break;
        quint32 timeMs = 0, size = 0;
        in >> timeMs >> size;
        if (in.status() != QDataStream::Ok || qint64(size) > fileSize - file.pos())
            break; // a cut-off chunk: play what came before it
        QByteArray jpeg(int(size), Qt::Uninitialized);
        if (in.readRawData(jpeg.data(), int(size)) != int(size))
            break;
        out.frames.append({timeMs, jpeg});
    }
    return true;
}

} // namespace LocalRecordFormat
