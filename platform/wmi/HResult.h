/*
 * Fixes the numeric result codes that calls of this layer return and the two tests callers apply
 * to them. The sign alone decides the outcome, so a new failure code must have its top bit set and
 * go through MakeHResult.
 */
#pragma once
// Result codes of COM calls: negative values are failures, zero and positive ones success
// (S_FALSE says "done, but less than asked").
#include "core/WinTypes.h"

using HRESULT = std::int32_t;

// True for S_FALSE and WBEM_S_TIMEDOUT too; a caller that needs the full result must compare with
// the exact code.
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// Reinterprets the 32 bits as signed: 0x80004001 is 2147500033 unsigned and becomes -2147467263,
// which FAILED recognises.
constexpr HRESULT MakeHResult(std::uint32_t code) { return static_cast<HRESULT>(code); }

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = MakeHResult(0x80004001u);
constexpr HRESULT E_NOINTERFACE = MakeHResult(0x80004002u);
constexpr HRESULT E_POINTER = MakeHResult(0x80004003u);
constexpr HRESULT E_FAIL = MakeHResult(0x80004005u);
constexpr HRESULT E_UNEXPECTED = MakeHResult(0x8000FFFFu);
constexpr HRESULT E_OUTOFMEMORY = MakeHResult(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = MakeHResult(0x80070057u);
constexpr HRESULT CLASS_E_NOAGGREGATION = MakeHResult(0x80040110u);
constexpr HRESULT REGDB_E_CLASSNOTREG = MakeHResult(0x80040154u);
constexpr HRESULT RPC_E_TOO_LATE = MakeHResult(0x80010119u);
constexpr HRESULT DISP_E_ARRAYISLOCKED = MakeHResult(0x8002000Du);
constexpr HRESULT DISP_E_BADINDEX = MakeHResult(0x8002000Bu);
constexpr HRESULT DISP_E_BADVARTYPE = MakeHResult(0x80020008u);

// Results of the management interfaces.
constexpr HRESULT WBEM_S_NO_ERROR = 0;
constexpr HRESULT WBEM_S_FALSE = 1;
// Positive (262148), so a wait that ran out of time still passes SUCCEEDED.
constexpr HRESULT WBEM_S_TIMEDOUT = 0x40004;
constexpr HRESULT WBEM_E_FAILED = MakeHResult(0x80041001u);
constexpr HRESULT WBEM_E_NOT_FOUND = MakeHResult(0x80041002u);
constexpr HRESULT WBEM_E_INVALID_PARAMETER = MakeHResult(0x80041008u);
constexpr HRESULT WBEM_E_INVALID_CLASS = MakeHResult(0x80041010u);
constexpr HRESULT WBEM_E_INVALID_NAMESPACE = MakeHResult(0x8004100Eu);
constexpr HRESULT WBEM_E_INVALID_QUERY = MakeHResult(0x80041017u);
constexpr HRESULT WBEM_E_INVALID_QUERY_TYPE = MakeHResult(0x80041018u);
constexpr HRESULT WBEM_E_TYPE_MISMATCH = MakeHResult(0x80041005u);
