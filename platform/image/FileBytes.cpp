#include "image/FileBytes.h"

#include "core/Exception.h"

namespace netglass::image {

bool ReadFileBytes(LPCSTR path, std::vector<std::uint8_t>& out, std::string& error)
{
    out.clear();
    if (!path || !*path) {
        error = "no file name";
        return false;
    }
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) {
        error = "cannot open the file";
        return false;
    }
    try {
        const ULONGLONG length = file.GetLength();
        if (length > kMaxFileBytes) {
            error = "file too large";
            return false;
        }
        out.resize(static_cast<std::size_t>(length));
        const UINT got = length ? file.Read(out.data(), static_cast<UINT>(length)) : 0;
        if (got != length) {
            error = "file shorter than its length";
            out.clear();
            return false;
        }
    } catch (CException* e) {
        e->Delete();
        error = "cannot read the file";
        out.clear();
        return false;
    }
    return true;
}

bool WriteBytes(CFile* file, std::span<const std::uint8_t> data)
{
    if (!file || data.empty() || data.size() > 0xFFFFFFFFu)
        return false;
    try {
        file->Write(data.data(), static_cast<UINT>(data.size()));
    } catch (CException* e) {
        e->Delete();
        return false;
    }
    return true;
}

}  // namespace netglass::image
