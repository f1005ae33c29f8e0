#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>

// Reads an S-record file back with SRecord's srec_cat, a reader written by
// someone else: the file must parse with no checksum or format complaint, and
// the bytes it yields, address by address, are returned.
namespace orvane::test {

// Whether the host's peer programs can be run here. Under Wine (the Windows
// build's tests) they start, but without the pipes their output is read from.
inline bool peersRunHere()
{
#ifdef _WIN32
    return false;
#else
    return true;
#endif
}
inline constexpr const char* kNoPeersHere = "the host's peer programs cannot be read from under Wine";

struct SRecordReadBack {
    bool ok = false;
    QString complaint; // srec_cat's stderr or exit status when not ok
    std::map<std::uint32_t, std::uint8_t> bytes;
};

inline SRecordReadBack runSrecCat(const QString& path)
{
    SRecordReadBack r;
    QProcess p;
    // A font writes its character table and glyph block in that order whatever
    // their addresses, so records out of address order are not a fault here.
    p.start(QStringLiteral("/usr/bin/srec_cat"),
            {QStringLiteral("-disable-sequence-warnings"), path, QStringLiteral("-o"), QStringLiteral("-"),
             QStringLiteral("-hex-dump")});
    if (!p.waitForFinished(120000)) {
        r.complaint = QStringLiteral("srec_cat did not finish");
        return r;
    }
    const QByteArray err = p.readAllStandardError();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !err.isEmpty()) {
        r.complaint = QString::fromLocal8Bit(err) + QStringLiteral(" (exit %1)").arg(p.exitCode());
        return r;
    }
    // Lines "AAAAAAAA: XX XX ...  #text": 16 slots of three characters from
    // column 10, a blank slot being a byte the file does not hold.
    const QList<QByteArray> lines = p.readAllStandardOutput().split('\n');
    for (const QByteArray& line : lines) {
        if (line.size() < 10 || line[8] != ':')
            continue;
        bool okAddress = false;
        const std::uint32_t base = line.left(8).toUInt(&okAddress, 16);
        if (!okAddress) {
            r.complaint = QStringLiteral("unexpected line: ") + QString::fromLatin1(line);
            return r;
        }
        for (int slot = 0; slot < 16; ++slot) {
            const int at = 10 + 3 * slot;
            if (at + 2 > line.size() || line[at] == '#')
                break;
            const QByteArray pair = line.mid(at, 2);
            if (pair == "  ")
                continue;
            bool okByte = false;
            const unsigned v = pair.toUInt(&okByte, 16);
            if (!okByte) {
                r.complaint = QStringLiteral("unexpected line: ") + QString::fromLatin1(line);
                return r;
            }
            r.bytes[base + static_cast<std::uint32_t>(slot)] = static_cast<std::uint8_t>(v);
        }
    }
    r.ok = true;
    return r;
}

inline SRecordReadBack readBackSRecords(const QByteArray& file)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("readback.s3"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(file) != file.size()) {
        SRecordReadBack r;
        r.complaint = QStringLiteral("cannot write the temporary file");
        return r;
    }
    f.close();
    return runSrecCat(path);
}

// The header text and the execution start address that srec_info reports.
inline QString srecInfo(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/srec_info"), {path});
    p.waitForFinished(60000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The map of address -> byte that a list of blocks stands for.
inline std::map<std::uint32_t, std::uint8_t>
expectedBytes(std::initializer_list<std::pair<std::uint32_t, QByteArray>> blocks)
{
    std::map<std::uint32_t, std::uint8_t> m;
    for (const auto& [address, bytes] : blocks)
        for (qsizetype i = 0; i < bytes.size(); ++i)
            m[address + static_cast<std::uint32_t>(i)] = static_cast<std::uint8_t>(bytes[i]);
    return m;
}

} // namespace orvane::test
