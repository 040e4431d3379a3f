#pragma once
// Command (parse) maps: per command its name, handler, argument types and parameter list, and
// one default command. A class declares its map with DECLARE_PARSE_MAP() and defines it with
//
//   BEGIN_PARSE_MAP(CMyExtension, CHttpServer)
//       ON_PARSE_COMMAND(Chart, CMyExtension, ITS_PSTR ITS_I2)
//       ON_PARSE_COMMAND_PARAMS("name size=3")
//       ON_PARSE_COMMAND(Default, CMyExtension, ITS_EMPTY)
//       DEFAULT_PARSE_COMMAND(Default, CMyExtension)
//   END_PARSE_MAP(CMyExtension)
//
// A handler is a member `void Fn(CHttpServerContext*, ...)` whose further parameters are
// LPTSTR for ITS_PSTR and int for ITS_I2; a mismatch between the codes and the handler is a
// compile-time error.
#include "isapi/HttpServerContext.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

class CHttpServer;

// Argument type codes; a command's codes are written one after the other.
#define ITS_EMPTY ""
#define ITS_PSTR "\x01"  // URL-decoded text, passed as LPTSTR
#define ITS_I2 "\x02"    // integer, passed as its low 16 bits, zero-extended, in an int

namespace netglass::isapi {

// One converted argument: the text of an ITS_PSTR, the value of an ITS_I2.
struct ParsedArg {
    std::string text;
    int number = 0;
};

using HandlerInvoker = void (*)(CHttpServer* pServer, CHttpServerContext* pCtxt, ParsedArg* args);

enum class ParseEntryKind { End, Command, Params, Default };

}  // namespace netglass::isapi

struct CHttpServerParseMapEntry {
    netglass::isapi::ParseEntryKind kind;
    const char* pszName;   // Command, Default: the command's name; Params: the parameter list
    const char* pszTypes;  // Command: its argument type codes
    netglass::isapi::HandlerInvoker pfnInvoke;
};

struct CHttpServerParseMap {
    const CHttpServerParseMap* pBaseMap;
    const CHttpServerParseMapEntry* pEntries;  // ends with an End entry
};

namespace netglass::isapi {

template <class T> struct HandlerTraits;
template <class C, class... A> struct HandlerTraits<void (C::*)(CHttpServerContext*, A...)> {
    using Class = C;
    // The bound is spelled out: clang cannot read a deduced-bound member array at compile time.
    static constexpr char kTypes[sizeof...(A) + 1] = {(std::is_same_v<A, LPTSTR> ? '\x01'
                                                       : std::is_same_v<A, int>  ? '\x02'
                                                                                 : '?')...,
                                                      '\0'};
    static constexpr std::size_t kArgCount = sizeof...(A);
    using Args = std::tuple<A...>;
};

template <class A> A ArgAs(ParsedArg& arg)
{
    if constexpr (std::is_same_v<A, LPTSTR>)
        return arg.text.data();
    else
        return arg.number;
}

template <auto Handler> void InvokeHandler(CHttpServer* pServer, CHttpServerContext* pCtxt, ParsedArg* args)
{
    using Traits = HandlerTraits<decltype(Handler)>;
    auto* self = static_cast<typename Traits::Class*>(pServer);
    [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        (self->*Handler)(pCtxt, ArgAs<std::tuple_element_t<I, typename Traits::Args>>(args[I])...);
    }
    (std::make_index_sequence<Traits::kArgCount>{});
}

template <auto Handler> consteval CHttpServerParseMapEntry ParseCommand(const char* pszName, const char* pszTypes)
{
    using Traits = HandlerTraits<decltype(Handler)>;
    for (std::size_t i = 0; i <= Traits::kArgCount; ++i) {
        if (pszTypes[i] != Traits::kTypes[i])
            throw "the argument type codes do not match the handler's parameters";
    }
    return {ParseEntryKind::Command, pszName, pszTypes, &InvokeHandler<Handler>};
}

consteval CHttpServerParseMapEntry ParseParams(const char* pszParams)
{
    return {ParseEntryKind::Params, pszParams, nullptr, nullptr};
}

consteval CHttpServerParseMapEntry ParseDefault(const char* pszName)
{
    return {ParseEntryKind::Default, pszName, nullptr, nullptr};
}

consteval CHttpServerParseMapEntry ParseEnd() { return {ParseEntryKind::End, nullptr, nullptr, nullptr}; }

// What the request cycle makes of a request text: the command to run with its converted
// arguments (status 0), or the status to answer instead: 400 when the parameters do not fit
// the command's parameter list, 501 when the command is not in the map, 500 when the map
// itself is malformed.
struct ParsedRequest {
    int status = 0;
    const CHttpServerParseMapEntry* pCommand = nullptr;
    std::vector<ParsedArg> args;
};

// Parses a request text (query string or POST body) against a map and its base maps.
// Trailing blanks, CR and LF are cut off first; elements are separated by `delimiter`.
ParsedRequest ParseRequest(const CHttpServerParseMap* pMap, std::string_view text, char delimiter);

}  // namespace netglass::isapi

#define DECLARE_PARSE_MAP()                                  \
private:                                                     \
    static const CHttpServerParseMapEntry _parseEntries[];   \
                                                             \
protected:                                                   \
    static const CHttpServerParseMap parseMap;               \
    const CHttpServerParseMap* GetParseMap() const override; \
                                                             \
private:

#define BEGIN_PARSE_MAP(theClass, baseClass)                                                                  \
    const CHttpServerParseMap* theClass::GetParseMap() const { return &theClass::parseMap; }                  \
    constinit const CHttpServerParseMap theClass::parseMap = {&baseClass::parseMap, theClass::_parseEntries}; \
    constinit const CHttpServerParseMapEntry theClass::_parseEntries[] = {

#define ON_PARSE_COMMAND(fn, theClass, args) netglass::isapi::ParseCommand<&theClass::fn>(#fn, args),

#define ON_PARSE_COMMAND_PARAMS(params) netglass::isapi::ParseParams(params),

#define DEFAULT_PARSE_COMMAND(fn, theClass) netglass::isapi::ParseDefault(#fn),

#define END_PARSE_MAP(theClass) \
    netglass::isapi::ParseEnd() \
    }                           \
    ;
