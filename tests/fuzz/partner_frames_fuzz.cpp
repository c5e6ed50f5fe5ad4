// Frames that partner programs send over the link: a stream cut into frames, which a
// connection must either take apart or drop.
#include "platform/io/partnerlink.h"
#include "tests/fuzz/fuzztarget.h"

void FuzzOne(const FuzzBytes& data)
{
    std::string buffer;
    // The stream arrives in pieces whose sizes the input's first byte decides.
    const std::size_t piece = data.empty() ? 1 : 1 + data[0] % 31;
    for (std::size_t at = 1; at < data.size(); at += piece) {
        buffer.append(reinterpret_cast<const char*>(data.data()) + at, std::min(piece, data.size() - at));
        for (;;) {
            CString name;
            std::int64_t w = 0, l = 0;
            const int r = CPartnerLink::DecodeFrame(buffer, name, w, l);
            if (r < 0)
                return;   // the connection is dropped
            if (r == 0)
                break;
        }
    }
}

std::vector<FuzzBytes> FuzzSeeds()
{
    const std::string stream = CPartnerLink::EncodeFrame("ProcessIt", 0, 2) + CPartnerLink::EncodeFrame("EmbrosaIt", 1234, 99);
    FuzzBytes seed{7};
    seed.insert(seed.end(), stream.begin(), stream.end());
    return {seed};
}
