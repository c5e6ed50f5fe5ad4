/*
 * Carries Windows-style clipboard calls over to the Qt clipboard, turning numeric formats into
 * MIME data and back. Writing is a session: OpenClipboard, optionally EmptyClipboard,
 * SetClipboardData for each format, then CloseClipboard, which publishes everything at once. Until
 * then the data waits in g_pending and the desktop sees nothing of it. The reading functions go
 * straight to the desktop clipboard and need no open session. Ids of registered formats hold for
 * this run only, so what other programs see is the name.
 */
#include "platform/ui/clipboard.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <map>
#include <memory>

namespace {

constexpr std::size_t kBitmapFileHeaderSize = 14;
constexpr std::size_t kBitmapInfoHeaderMin = 12;
constexpr std::size_t kMaxRegisteredFormats = 0x3FFF;   // ids up to 0xFFFF

// The run's registered formats: name to id and back.
struct FormatTable {
    // Keyed by the lowercased name, while byId keeps the spelling first registered.
    std::map<std::string, UINT> byName;
    std::map<UINT, std::string> byId;
};
FormatTable& Formats()
{
    static FormatTable table;
    return table;
}

// Data being put together between OpenClipboard and CloseClipboard.
std::unique_ptr<QMimeData> g_pending;
bool g_open = false;

// An empty result means no MIME type is known here, as for an id never registered; callers then
// refuse the format or report it absent.
QString MimeOf(UINT format)
{
    // Metafiles travel on the desktop as whole files under their usual media types.
    if (format == CF_ENHMETAFILE)
        return QStringLiteral("image/x-emf");
    if (format == CF_METAFILEPICT)
        return QStringLiteral("image/x-wmf");
    if (auto it = Formats().byId.find(format); it != Formats().byId.end()) {
        // The form other programs on the desktop use for named Windows formats.
        return QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(QString::fromStdString(it->second));
    }
    return QString();
}

// Puts a 14-byte file header in front of a packed DIB so that Qt can read it as a BMP file. The
// main work is finding where the pixels start: a 40-byte header at 8 bits with a colour count of 0
// means 256 colours of 4 bytes, so 14 + 40 + 1024 = 1078. Data too short for its own header or
// palette gives an empty array.
QByteArray DibToBmp(const std::vector<BYTE>& dib)
{
    if (dib.size() < kBitmapInfoHeaderMin + 4) return {};
    QByteArray bmp;
    const quint32 fileSize = static_cast<quint32>(kBitmapFileHeaderSize + dib.size());
    const quint32 headerSize = static_cast<quint32>(dib[0] | (dib[1] << 8) | (dib[2] << 16) | (static_cast<quint32>(dib[3]) << 24));
    if (headerSize < kBitmapInfoHeaderMin || headerSize > dib.size()) return {};
    // The palette follows the header; its size comes from the colour count and depth.
    quint32 offBits = static_cast<quint32>(kBitmapFileHeaderSize) + headerSize;
    if (headerSize >= 40 && dib.size() >= 36) {
        const int bitCount = dib[14] | (dib[15] << 8);
        const quint32 compression = dib[16] | (dib[17] << 8) | (dib[18] << 16) | (static_cast<quint32>(dib[19]) << 24);
        quint32 clrUsed = dib[32] | (dib[33] << 8) | (dib[34] << 16) | (static_cast<quint32>(dib[35]) << 24);
        if (clrUsed == 0 && bitCount <= 8) clrUsed = 1u << bitCount;
        if (clrUsed > 256) return {};
        offBits += clrUsed * 4;
        // Larger headers hold the masks within themselves; a 40-byte one is followed by three
        // masks of 4 bytes.
        if (compression == 3 && headerSize == 40) offBits += 12;   // bit-field masks
    }
    if (offBits > fileSize) return {};
    bmp.append("BM", 2);
    auto put32 = [&bmp](quint32 v) { for (int i = 0; i < 4; ++i) bmp.append(static_cast<char>((v >> (8 * i)) & 0xFF)); };
    put32(fileSize);
    put32(0);
    put32(offBits);
    bmp.append(reinterpret_cast<const char*>(dib.data()), static_cast<qsizetype>(dib.size()));
    return bmp;
}

// The reverse of DibToBmp: Qt writes a whole BMP file and its file header is cut off, leaving
// header, colours and bits.
std::vector<BYTE> ImageToDib(const QImage& image)
{
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "BMP") || bmp.size() <= static_cast<qsizetype>(kBitmapFileHeaderSize)) return {};
    return std::vector<BYTE>(bmp.begin() + kBitmapFileHeaderSize, bmp.end());
}

} // namespace

UINT RegisterClipboardFormat(const char* name)
{
    if (name == nullptr || *name == '\0') return 0;
    const std::string key(name);
    if (key.size() > kMaxClipboardFormatName) return 0;
    FormatTable& t = Formats();
    // Names compare without regard to case, as the platform's atoms do.
    std::string folded = key;
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (auto it = t.byName.find(folded); it != t.byName.end()) return it->second;
    if (t.byName.size() >= kMaxRegisteredFormats) return 0;
    // Entries are never removed, so the count gives an unused id: 0xC000 for the first name,
    // 0xC001 for the second.
    const UINT id = kFirstRegisteredFormat + static_cast<UINT>(t.byName.size());
    t.byName[folded] = id;
    t.byId[id] = key;
    return id;
}

BOOL GetClipboardFormatName(UINT format, CString& name)
{
    auto it = Formats().byId.find(format);
    if (it == Formats().byId.end()) return FALSE;
    name = CString(it->second);
    return TRUE;
}

BOOL OpenClipboard(CWnd*)
{
    if (g_open || QApplication::clipboard() == nullptr) return FALSE;
    g_open = true;
    return TRUE;
}

BOOL EmptyClipboard()
{
    if (!g_open) return FALSE;
    // The desktop keeps its contents until CloseClipboard; closing with nothing added then
    // publishes empty data.
    g_pending = std::make_unique<QMimeData>();
    return TRUE;
}

BOOL SetClipboardData(UINT format, std::vector<BYTE> data)
{
    if (!g_open) return FALSE;
    // Without EmptyClipboard the session still starts from nothing: formats already on the desktop
    // are not merged in, and closing replaces them.
    if (!g_pending) g_pending = std::make_unique<QMimeData>();
    switch (format) {
    case CF_TEXT:
    case CF_UNICODETEXT: {
        std::string text(data.begin(), data.end());
        // Text ends at the first zero, wherever it stands: "ab", a zero and "cd" store "ab".
        if (const auto zero = text.find('\0'); zero != std::string::npos) text.resize(zero);
        g_pending->setText(QString::fromUtf8(text.c_str()));
        return TRUE;
    }
    case CF_DIB:
    case CF_BITMAP: {
        QImage image;
        if (!image.loadFromData(DibToBmp(data), "BMP")) return FALSE;
        g_pending->setImageData(image);
        return TRUE;
    }
    default: {
        const QString mime = MimeOf(format);
        if (mime.isEmpty()) return FALSE;
        g_pending->setData(mime, QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size())));
        return TRUE;
    }
    }
}

BOOL CloseClipboard()
{
    if (!g_open) return FALSE;
    g_open = false;
    // The Qt clipboard takes ownership, so the pointer is released, which also leaves g_pending
    // null for the next session. With nothing pending the desktop keeps what it had.
    if (g_pending) QApplication::clipboard()->setMimeData(g_pending.release());
    return TRUE;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    QClipboard* clipboard = QApplication::clipboard();
    const QMimeData* mime = clipboard ? clipboard->mimeData() : nullptr;
    if (mime == nullptr) return FALSE;
    switch (format) {
    case CF_TEXT:
    case CF_UNICODETEXT: return mime->hasText() ? TRUE : FALSE;
    case CF_DIB:
    case CF_BITMAP: return mime->hasImage() ? TRUE : FALSE;
    default: {
        const QString m = MimeOf(format);
        return !m.isEmpty() && mime->hasFormat(m) ? TRUE : FALSE;
    }
    }
}

std::vector<BYTE> GetClipboardData(UINT format)
{
    QClipboard* clipboard = QApplication::clipboard();
    const QMimeData* mime = clipboard ? clipboard->mimeData() : nullptr;
    if (mime == nullptr) return {};
    switch (format) {
    case CF_TEXT:
    case CF_UNICODETEXT: {
        if (!mime->hasText()) return {};
        // No trailing zero is added; the vector's size is the text's length in bytes.
        const QByteArray utf8 = mime->text().toUtf8();
        return std::vector<BYTE>(utf8.begin(), utf8.end());
    }
    case CF_DIB:
    case CF_BITMAP: {
        if (!mime->hasImage()) return {};
        return ImageToDib(qvariant_cast<QImage>(mime->imageData()));
    }
    default: {
        const QString m = MimeOf(format);
        if (m.isEmpty() || !mime->hasFormat(m)) return {};
        const QByteArray bytes = mime->data(m);
        return std::vector<BYTE>(bytes.begin(), bytes.end());
    }
    }
}
