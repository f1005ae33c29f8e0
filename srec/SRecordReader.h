#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <vector>

// Reads any Motorola S-record file, S0 to S9, checking every line as it goes:
//
//   'S' <type:1> <count:2> <address:4|6|8> <data...> <checksum:2>
//
// count = address bytes + data bytes + 1, checksum = 0xFF - (sum of count,
// address and data bytes) & 0xFF. Address widths by type: S0/S1/S5/S9 two
// bytes, S2/S6/S8 three, S3/S7 four. S4 is reserved and refused. S5/S6 carry
// the number of data records so far; S7/S8/S9 end the file, and only blank
// lines may follow them. Lines may end in LF or CR LF.
namespace orvane {

enum class SRecordFault {
    None,
    NotARecord,          // a line that does not begin with 'S'
    BadType,             // S4, or a type character that is not a digit
    BadHexDigit,         // a character other than 0-9, A-F, a-f after the type
    OddDigitCount,       // the hex part has an odd number of digits
    TooShort,            // fewer bytes than the type's address and checksum need
    CountMismatch,       // the count byte disagrees with the bytes on the line
    ChecksumMismatch,    // the checksum byte disagrees with the bytes before it
    RecordCountWrong,    // an S5/S6 record that disagrees with the data records read
    AfterTermination,    // a record after the S7/S8/S9 record
    DataInControlRecord, // an S5-S9 record that carries data bytes
};

struct SRecord {
    int type = 0;                 // 0..9
    std::uint32_t address = 0;    // as written, in the type's width
    std::uint32_t dataOffset = 0; // where the data bytes start in SRecordFile::data
    std::uint32_t dataLength = 0;
    int line = 0; // 1-based line number
};

struct SRecordFile {
    std::vector<SRecord> records;
    QByteArray data; // the data bytes of every record, one after the other
    SRecordFault fault = SRecordFault::None;
    int faultLine = 0; // 1-based line of the fault
    QString faultText; // English, says what is wrong on that line
    int lineCount = 0;

    bool ok() const { return fault == SRecordFault::None; }
    QByteArrayView bytesOf(const SRecord& r) const
    {
        return QByteArrayView(data.constData() + r.dataOffset, r.dataLength);
    }
};

// Whether a type carries data bytes at an address (S1, S2, S3).
inline bool isDataRecord(int type) { return type >= 1 && type <= 3; }

// The number of address bytes of a record type; 0 for an unknown type.
int addressBytesOf(int type);

// The records of a file one line at a time, with the checks readSRecords
// makes, for a reader that keeps none of them: memory stays the same at any
// size of file. Each line is given without its LF (a CR before it is
// dropped here); a line longer than kMaxLineChars may be given cut to that
// length with `longer` set, and is refused as too long unless an earlier
// character is at fault.
class SRecordLines {
public:
    // 'S', type, 255 bytes as hex digits, CR: no record takes more.
    static constexpr qsizetype kMaxLineChars = 2 + 2 * 256 + 1;

    // false at the first fault (and for every line after it).
    bool line(QByteArrayView text, bool longer = false);

    // The record of the last line when it was one (not blank, no fault).
    bool hasRecord() const { return hasRecord_; }
    const SRecord& record() const { return record_; }
    QByteArrayView recordData() const
    {
        return QByteArrayView(reinterpret_cast<const char*>(bytes_ + 1 + addressBytes_),
                              static_cast<qsizetype>(record_.dataLength));
    }

    bool ok() const { return fault_ == SRecordFault::None; }
    SRecordFault fault() const { return fault_; }
    int faultLine() const { return faultLine_; }
    const QString& faultText() const { return faultText_; }
    int lineCount() const { return line_; }

private:
    bool fail(SRecordFault fault, const QString& what);

    SRecord record_;
    bool hasRecord_ = false;
    int addressBytes_ = 0;
    std::uint8_t bytes_[256] = {}; // count + address + data + checksum of the last line
    std::uint64_t dataRecords_ = 0;
    bool terminated_ = false;
    int line_ = 0;
    SRecordFault fault_ = SRecordFault::None;
    int faultLine_ = 0;
    QString faultText_;
};

// Reads records up to the first fault; records before the fault are kept. The
// progress callback, when given, is called now and then with the share of the
// text read so far (0..1).
SRecordFile readSRecords(QByteArrayView text, void (*progress)(double, void*) = nullptr,
                         void* progressContext = nullptr);

// Address ranges covered by the data records, merged where one record ends
// exactly where the next begins (in file order).
struct AddressRange {
    std::uint64_t first = 0;
    std::uint64_t end = 0; // one past the last byte
};
std::vector<AddressRange> dataRanges(const SRecordFile& file);

} // namespace orvane
