// The image block: how a picture travels inside a document record.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/base/carchive.h"
#include "platform/base/exceptions.h"
#include "platform/base/messageservice.h"
#include "platform/image/kvimage.h"

namespace {

constexpr UINT IDS_BITMAP_LOAD_FAILED = 20242;   // "Failed to load bitmap.  The file is of an unexpected format."
constexpr UINT IDS_BITMAP_SAVE_FAILED = 20246;   // "Failed to save bitmap"
// Encoded blocks are read in pieces, so a count larger than the data allocates nothing.
constexpr std::size_t kReadPiece = 1U << 20;

}  // namespace

void CKVImage::ArchiveStream(CArchive& ar, int format)
{
    if (ar.IsStoring()) {
        const int wanted = format == kImageFormatBmp ? kImageFormatBmp : kImageFormatJpeg;
        std::vector<BYTE> fresh;
        const std::vector<BYTE>* bytes = m_encoded.get();
        const bool keptFits = bytes && bytes->size() > 1
            && (wanted == kImageFormatBmp ? (*bytes)[0] == 'B' && (*bytes)[1] == 'M'
                                          : (*bytes)[0] == 0xFF && (*bytes)[1] == 0xD8);
        if (!keptFits) {
            if (!Encode(wanted, &fresh) || fresh.size() > static_cast<std::size_t>(INT32_MAX)) {
                // Nothing of the block may be left half-written: the save is abandoned.
                AfxMessageBox(IDS_BITMAP_SAVE_FAILED);
                AfxThrowUserException();
            }
            bytes = &fresh;
        }
        ar << kBlockVersion << static_cast<LONG>(bytes->size());
        ar.Write(bytes->data(), static_cast<UINT>(bytes->size()));
        return;
    }
    WORD version = 0;
    LONG count = 0;
    ar >> version >> count;
    if (count <= 0 || static_cast<ULONGLONG>(count) > ar.GetBytesRemaining()) {
        // A block that claims more bytes than the file holds is as unreadable as one that does
        // not decode, and is told the same way.
        AfxMessageBox(IDS_BITMAP_LOAD_FAILED);
        AfxThrowArchiveException(CArchiveException::badIndex);
    }
    std::vector<BYTE> bytes;
    const auto total = static_cast<std::size_t>(count);
    while (bytes.size() < total) {
        const std::size_t piece = std::min(kReadPiece, total - bytes.size());
        const std::size_t at = bytes.size();
        bytes.resize(at + piece);
        ar.ReadExact(bytes.data() + at, piece);
    }
    CKVImage decoded;
    if (!decoded.LoadFromMemory(bytes.data(), bytes.size())) {
        AfxMessageBox(IDS_BITMAP_LOAD_FAILED);
        AfxThrowArchiveException(CArchiveException::badIndex);
    }
    TakeOver(decoded);
    // Kept so that an unchanged picture is written back byte for byte.
    m_encoded = std::make_shared<const std::vector<BYTE>>(std::move(bytes));
}
