// The deepest nesting that the JSON reader accepts, and its message.
//
// A JSON text is read with a nesting limit of 1000 levels: the outermost value
// is level 1 and every member value or array element lies one level deeper
// than its container. A value deeper than that raises Json::RuntimeError with
// the message below. Documents built without going through JSON text keep the
// same limit, so that every route fails alike.
#ifndef MANIFESTMANAGER_CONVERT_JSONNESTINGLIMIT_H
#define MANIFESTMANAGER_CONVERT_JSONNESTINGLIMIT_H

inline constexpr unsigned kJsonNestingLimit = 1000;
inline constexpr const char kJsonNestingLimitMessage[] = "Exceeded stackLimit in readValue().";

#endif  // MANIFESTMANAGER_CONVERT_JSONNESTINGLIMIT_H
