// BlobWriter: the compressed form.
#include "BlobWriter.h"

#include <zlib.h>

#include <stdexcept>

BlobWriter::Bytes BlobWriter::Compressed(const Bytes& bytes)
{
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    Bytes out(size, 0);
    if (compress(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size())) != Z_OK)
        throw std::runtime_error("compress failed");
    out.resize(size);
    return out;
}
