#pragma once
// CGraphletStream: the stream into which an image response is written before it is appended
// to the request's own stream.
#include "isapi/HtmlStream.h"

class CGraphletStream : public CHtmlStream {
public:
    explicit CGraphletStream(UINT nGrowBytes = 4096) : CHtmlStream(nGrowBytes) {}
    ~CGraphletStream() override = default;
};
