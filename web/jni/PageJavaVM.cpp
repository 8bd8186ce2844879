/*
 * Implements the part of JNI the engine needs on top of the JavaScript objects in
 * Module.javaClasses. A call turns its arguments into a JSON array guided by the method's
 * signature, passes it to the page and parses the JSON that comes back; a JavaScript throw becomes
 * a pending exception that stays until ExceptionClear. In the other direction, RegisterNatives
 * fills a table of function pointers, and callRegisteredNative checks JSON arguments against the
 * signature before calling one. References to classes and strings are heap objects that live until
 * DeleteLocalRef.
 */
#include "web/jni/PageJavaVM.h"

#include <emscripten.h>
#include <rapidjson/document.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/jni/Utf16.h"

// ---- the page's side of a call ----
// The bodies are JavaScript, which the C++ formatter would break.
// clang-format off

// 1 when Module.javaClasses[className] has a function `method` (or any, for an empty name).
EM_JS(int, zv_page_has, (const char* className, const char* method), {
    const classes = Module.javaClasses || {};
    const cls = classes[UTF8ToString(className)];
    if (!cls) return 0;
    const name = UTF8ToString(method);
    return name === "" || typeof cls[name] === "function" ? 1 : 0;
});

// Calls the method with the JSON array of arguments. The result comes back as JSON text in a
// buffer the caller frees; a throw gives null and leaves the message in Module.javaException.
EM_JS(char*, zv_page_call, (const char* className, const char* method, const char* argsJson), {
    try {
        // The method runs with the class object as `this`, and the JSON array becomes its argument
        // list: [7,"hi"] calls method(7, "hi"). A missing class or method throws here and is
        // caught like any other error.
        const cls = Module.javaClasses[UTF8ToString(className)];
        const result = cls[UTF8ToString(method)].apply(cls, JSON.parse(UTF8ToString(argsJson)));
        // JSON has no undefined, so a method that returns nothing answers with the text null,
        // which is distinct from the null pointer of a throw.
        const text = JSON.stringify(result === undefined ? null : result);
        const size = lengthBytesUTF8(text) + 1;
        const buffer = _malloc(size);
        stringToUTF8(text, buffer, size);
        return buffer;
    } catch (e) {
        Module.javaException = UTF8ToString(className) + "." + UTF8ToString(method) + ": " +
                               (e && e.stack ? e.stack : String(e));
        return 0;
    }
});

// Hands over the message left by a throw and clears it, so it is read once. The caller frees the
// buffer, even when the text is empty.
EM_JS(char*, zv_page_take_exception, (), {
    const text = Module.javaException || "";
    Module.javaException = "";
    const size = lengthBytesUTF8(text) + 1;
    const buffer = _malloc(size);
    stringToUTF8(text, buffer, size);
    return buffer;
});
// clang-format on

namespace web {

namespace {

// What a local reference stands for: a class or a string.
struct PageObject {
    std::string className;  // set for a class
    std::u16string text;    // the string's characters otherwise
    bool isClass = false;
};

// What a jmethodID points at: callPage casts the ID back to this to find the class, name and
// signature.
struct PageMethod {
    std::string className, name, signature;
};

struct Native {
    std::string signature;
    void* function = nullptr;
};

// Methods live as long as the VM (a jmethodID never goes away).
std::map<std::string, std::unique_ptr<PageMethod>> g_methods;
// The key has no signature, so registering the same name again on a class replaces the earlier
// function.
std::map<std::string, Native> g_natives;  // "class.name"
std::string g_exception;                  // the pending Java exception's message

PageObject* object(jobject ref) {
    return reinterpret_cast<PageObject*>(ref);
}

void appendJsonText(std::string& out, const std::u16string& text) {
    out += '"';
    for (char16_t c : text) {
        if (c == u'"' || c == u'\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        }
    }
    out += '"';
}

// The argument types of a signature, one letter each ('L' for a string); false for a type the
// page cannot be handed.
bool argumentTypes(const std::string& signature, std::string& types) {
    types.clear();
    size_t i = 1;
    while (i < signature.size() && signature[i] != ')') {
        const char c = signature[i];
        if (c == 'L') {
            const size_t end = signature.find(';', i);
            if (end == std::string::npos ||
                signature.compare(i, end - i + 1, "Ljava/lang/String;") != 0)
                return false;
            types += 'L';
            i = end + 1;
        } else if (c == 'I' || c == 'Z' || c == 'J' || c == 'D') {
            types += c;
            ++i;
        } else {
            return false;
        }
    }
    // Without a closing parenthesis the signature is rejected. The return type after it is not
    // examined.
    return i < signature.size();
}

// Reads one variadic argument per letter, so `types` must match what the caller passed in count,
// order and width. Types "IZL" with 7, true and the text hi give [7,true,"hi"].
std::string argumentsJson(const std::string& types, va_list args) {
    std::string out = "[";
    for (size_t i = 0; i < types.size(); ++i) {
        if (i) out += ',';
        switch (types[i]) {
            case 'I':
                out += std::to_string(va_arg(args, jint));
                break;
            case 'Z':
                // A jboolean is promoted to int when passed through an ellipsis, so it has to be
                // read back as int.
                out += va_arg(args, int) ? "true" : "false";
                break;
            case 'J':
                out += std::to_string(va_arg(args, jlong));
                break;
            case 'D': {
                char number[32];
                // Seventeen significant digits are enough for a double to come back with the same
                // value.
                std::snprintf(number, sizeof number, "%.17g", va_arg(args, jdouble));
                out += number;
                break;
            }
            default: {
                PageObject* text = object(va_arg(args, jobject));
                if (text && !text->isClass)
                    appendJsonText(out, text->text);
                else
                    out += "null";
            }
        }
    }
    return out + "]";
}

// The call's result as a parsed JSON value; false with the exception pending on a throw.
bool callPage(jmethodID id, va_list args, rapidjson::Document& result) {
    const PageMethod* method = reinterpret_cast<const PageMethod*>(id);
    std::string types;
    argumentTypes(method->signature, types);  // checked when the method was looked up
    const std::string json = argumentsJson(types, args);
    char* answer = zv_page_call(method->className.c_str(), method->name.c_str(), json.c_str());
    if (!answer) {
        char* message = zv_page_take_exception();
        // This replaces any earlier pending message, and the exception stays pending through later
        // successful calls until exceptionClear.
        g_exception = message;
        std::free(message);
        return false;
    }
    // Parse copies the strings it keeps, so the answer can be freed right after.
    result.Parse(answer);
    std::free(answer);
    // Text that does not parse also gives false, but without setting an exception.
    return !result.HasParseError();
}

// ---- the JNI functions the engine uses ----

jint JNICALL getVersion(JNIEnv*) {
    return JNI_VERSION_1_8;
}

// An empty method name makes zv_page_has test the class alone. Success gives a new reference each
// time, even for the same class, and the caller releases it with deleteLocalRef; failure gives
// null with an exception pending.
jclass JNICALL findClass(JNIEnv*, const char* name) {
    if (!zv_page_has(name, "")) {
        g_exception = std::string("java.lang.NoClassDefFoundError: ") + name;
        return nullptr;
    }
    auto* made = new PageObject();
    made->isClass = true;
    made->className = name;
    return reinterpret_cast<jclass>(made);
}

jmethodID JNICALL getStaticMethodID(JNIEnv*, jclass cls, const char* name, const char* sig) {
    PageObject* owner = object(cls);
    std::string types;
    // The signature has to be checked here, because callPage ignores the outcome of its own
    // argumentTypes call. The page is asked for the name only, since a JavaScript function has no
    // signature.
    if (!owner || !owner->isClass || !argumentTypes(sig, types) ||
        !zv_page_has(owner->className.c_str(), name)) {
        g_exception = std::string("java.lang.NoSuchMethodError: ") +
                      (owner ? owner->className : "?") + "." + name + sig;
        return nullptr;
    }
    const std::string key = owner->className + "." + name + sig;
    // The map holds pointers, so an ID keeps its address as other methods are added, and a
    // repeated lookup returns the same ID. Overloads get separate entries but reach the same page
    // function.
    auto& slot = g_methods[key];
    if (!slot) slot.reset(new PageMethod{owner->className, name, sig});
    return reinterpret_cast<jmethodID>(slot.get());
}

void JNICALL callStaticVoidMethodV(JNIEnv*, jclass, jmethodID id, va_list args) {
    rapidjson::Document result;
    callPage(id, args, result);
}

jboolean JNICALL callStaticBooleanMethodV(JNIEnv*, jclass, jmethodID id, va_list args) {
    rapidjson::Document result;
    // A throw and an answer that is not a boolean both give false, so a caller that must tell them
    // apart checks for the pending exception.
    if (!callPage(id, args, result) || !result.IsBool()) return JNI_FALSE;
    return result.GetBool() ? JNI_TRUE : JNI_FALSE;
}

jint JNICALL callStaticIntMethodV(JNIEnv*, jclass, jmethodID id, va_list args) {
    rapidjson::Document result;
    if (!callPage(id, args, result) || !result.IsNumber()) return 0;
    // GetDouble accepts whole and fractional JSON numbers alike; the cast drops the fraction, so
    // 3.7 gives 3 and -2.5 gives -2.
    return static_cast<jint>(result.GetDouble());
}

jlong JNICALL callStaticLongMethodV(JNIEnv*, jclass, jmethodID id, va_list args) {
    rapidjson::Document result;
    if (!callPage(id, args, result) || !result.IsNumber()) return 0;
    return static_cast<jlong>(result.GetDouble());
}

jdouble JNICALL callStaticDoubleMethodV(JNIEnv*, jclass, jmethodID id, va_list args) {
    rapidjson::Document result;
    if (!callPage(id, args, result) || !result.IsNumber()) return 0.0;
    return result.GetDouble();
}

// Only string results cross as objects.
jobject JNICALL callStaticObjectMethodV(JNIEnv*, jclass, jmethodID id, va_list args) {
    rapidjson::Document result;
    if (!callPage(id, args, result) || !result.IsString()) return nullptr;
    auto* made = new PageObject();
    // The length is passed explicitly, so a zero character does not end the std::string early. The
    // text is kept as UTF-16 because getStringChars hands it out as jchar without converting.
    made->text = engine::utf8ToUtf16(std::string(result.GetString(), result.GetStringLength()));
    return reinterpret_cast<jobject>(made);
}

// The ... forms forward to the va_list forms, as a VM's own do.
#define ZV_STATIC_CALL(Name, Type)                                                   \
    Type JNICALL callStatic##Name##Method(JNIEnv* env, jclass c, jmethodID m, ...) { \
        va_list args;                                                                \
        va_start(args, m);                                                           \
        Type result = callStatic##Name##MethodV(env, c, m, args);                    \
        va_end(args);                                                                \
        return result;                                                               \
    }
ZV_STATIC_CALL(Boolean, jboolean)
ZV_STATIC_CALL(Int, jint)
ZV_STATIC_CALL(Long, jlong)
ZV_STATIC_CALL(Double, jdouble)
ZV_STATIC_CALL(Object, jobject)
#undef ZV_STATIC_CALL

void JNICALL callStaticVoidMethod(JNIEnv* env, jclass c, jmethodID m, ...) {
    va_list args;
    va_start(args, m);
    callStaticVoidMethodV(env, c, m, args);
    va_end(args);
}

// Ends the life of a class or string reference; for a string, the pointer from getStringChars goes
// with it. Null is allowed.
void JNICALL deleteLocalRef(JNIEnv*, jobject ref) {
    delete object(ref);
}

jboolean JNICALL exceptionCheck(JNIEnv*) {
    return g_exception.empty() ? JNI_FALSE : JNI_TRUE;
}

jthrowable JNICALL exceptionOccurred(JNIEnv*) {
    // Never dereferenced by the engine: only compared with null.
    return g_exception.empty() ? nullptr : reinterpret_cast<jthrowable>(&g_exception);
}

void JNICALL exceptionDescribe(JNIEnv*) {
    if (!g_exception.empty()) std::fprintf(stderr, "page Java side: %s\n", g_exception.c_str());
}

void JNICALL exceptionClear(JNIEnv*) {
    g_exception.clear();
}

jstring JNICALL newString(JNIEnv*, const jchar* chars, jsize length) {
    auto* made = new PageObject();
    made->text.assign(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(length));
    return reinterpret_cast<jstring>(made);
}

jsize JNICALL getStringLength(JNIEnv*, jstring text) {
    PageObject* o = object(text);
    return o ? static_cast<jsize>(o->text.size()) : 0;
}

const jchar* JNICALL getStringChars(JNIEnv*, jstring text, jboolean* isCopy) {
    // The caller gets the string's own buffer, hence JNI_FALSE. It stays valid until the reference
    // is deleted, and releaseStringChars has nothing to free.
    if (isCopy) *isCopy = JNI_FALSE;
    PageObject* o = object(text);
    return o ? reinterpret_cast<const jchar*>(o->text.c_str()) : nullptr;
}

void JNICALL releaseStringChars(JNIEnv*, jstring, const jchar*) {}

// Names and signatures are copied into the table, so the caller's array may be a local, as in
// registerWebHostNatives. Signatures are not checked until callRegisteredNative uses them.
jint JNICALL registerNatives(JNIEnv*, jclass cls, const JNINativeMethod* methods, jint count) {
    PageObject* owner = object(cls);
    if (!owner || !owner->isClass) return JNI_ERR;
    for (jint i = 0; i < count; ++i)
        g_natives[owner->className + "." + methods[i].name] = {methods[i].signature,
                                                               methods[i].fnPtr};
    return JNI_OK;
}

// Slots not assigned here stay null, so engine code that starts to use another JNI function needs
// it implemented and entered in this table first.
JNINativeInterface_ makeFunctions() {
    JNINativeInterface_ f{};
    f.GetVersion = &getVersion;
    f.FindClass = &findClass;
    f.GetStaticMethodID = &getStaticMethodID;
    f.CallStaticVoidMethod = &callStaticVoidMethod;
    f.CallStaticVoidMethodV = &callStaticVoidMethodV;
    f.CallStaticBooleanMethod = &callStaticBooleanMethod;
    f.CallStaticBooleanMethodV = &callStaticBooleanMethodV;
    f.CallStaticIntMethod = &callStaticIntMethod;
    f.CallStaticIntMethodV = &callStaticIntMethodV;
    f.CallStaticLongMethod = &callStaticLongMethod;
    f.CallStaticLongMethodV = &callStaticLongMethodV;
    f.CallStaticDoubleMethod = &callStaticDoubleMethod;
    f.CallStaticDoubleMethodV = &callStaticDoubleMethodV;
    f.CallStaticObjectMethod = &callStaticObjectMethod;
    f.CallStaticObjectMethodV = &callStaticObjectMethodV;
    f.DeleteLocalRef = &deleteLocalRef;
    f.ExceptionCheck = &exceptionCheck;
    f.ExceptionOccurred = &exceptionOccurred;
    f.ExceptionDescribe = &exceptionDescribe;
    f.ExceptionClear = &exceptionClear;
    f.NewString = &newString;
    f.GetStringLength = &getStringLength;
    f.GetStringChars = &getStringChars;
    f.ReleaseStringChars = &releaseStringChars;
    f.RegisterNatives = &registerNatives;
    return f;
}

const JNINativeInterface_ g_functions = makeFunctions();
JNIEnv g_env{&g_functions};

// The page has one thread: every thread's environment is the same.
jint JNICALL getEnv(JavaVM*, void** env, jint) {
    *env = &g_env;
    return JNI_OK;
}

jint JNICALL attachCurrentThread(JavaVM*, void** env, void*) {
    *env = &g_env;
    return JNI_OK;
}

jint JNICALL detachCurrentThread(JavaVM*) {
    return JNI_OK;
}

JNIInvokeInterface_ makeInvoke() {
    JNIInvokeInterface_ f{};
    f.GetEnv = &getEnv;
    f.AttachCurrentThread = &attachCurrentThread;
    f.DetachCurrentThread = &detachCurrentThread;
    return f;
}

const JNIInvokeInterface_ g_invoke = makeInvoke();
JavaVM g_vm{&g_invoke};

// A string argument as a local reference of the VM (the native's callee reads it through JNI).
jstring textArgument(const rapidjson::Value& value) {
    // JSON null becomes an empty string and not a null reference, so a native gets a valid jstring
    // either way.
    auto* made = new PageObject();
    if (value.IsString())
        made->text = engine::utf8ToUtf16(std::string(value.GetString(), value.GetStringLength()));
    return reinterpret_cast<jstring>(made);
}

}  // namespace

JavaVM* pageJavaVM() {
    return &g_vm;
}

// Finds the native, checks all the arguments, then converts them and calls it. For nativeToast
// with ["Saved"], the signature gives types "L", the text is wrapped as a jstring, and the
// one-string case runs.
bool callRegisteredNative(const std::string& className, const std::string& name,
                          const std::string& argsJson, std::string& problem) {
    auto found = g_natives.find(className + "." + name);
    if (found == g_natives.end()) {
        problem = "no native method " + className + "." + name + " is registered";
        return false;
    }
    const Native& native = found->second;
    std::string types;
    rapidjson::Document args;
    args.Parse(argsJson.c_str());
    // The order matters: Size may only be asked of an array, so IsArray comes first, and text that
    // failed to parse never gets that far.
    if (!argumentTypes(native.signature, types) || args.HasParseError() || !args.IsArray() ||
        args.Size() != types.size()) {
        problem = className + "." + name + native.signature + ": the arguments " + argsJson +
                  " do not fit";
        return false;
    }
    for (rapidjson::SizeType i = 0; i < args.Size(); ++i) {
        const char t = types[i];
        // I, J and D all accept any JSON number. Every argument is checked before one is
        // converted, because GetDouble and GetBool require a value of the right type.
        const bool fits = t == 'Z'   ? args[i].IsBool()
                          : t == 'L' ? args[i].IsString() || args[i].IsNull()
                                     : args[i].IsNumber();
        if (!fits) {
            problem = className + "." + name + native.signature + ": argument " +
                      std::to_string(i + 1) + " of " + argsJson + " has the wrong type";
            return false;
        }
    }
    JNIEnv* env = &g_env;
    jclass cls = nullptr;  // the natives of the bridge do not use their class
    const auto I = [&](rapidjson::SizeType i) { return static_cast<jint>(args[i].GetDouble()); };
    const auto Z = [&](rapidjson::SizeType i) { return args[i].GetBool() ? JNI_TRUE : JNI_FALSE; };
    std::vector<jstring> texts;
    const auto L = [&](rapidjson::SizeType i) {
        texts.push_back(textArgument(args[i]));
        return texts.back();
    };
    // A function pointer must be called with its exact type in WebAssembly: one case per
    // signature the bridge's natives have.
    void* f = native.function;
    bool called = true;
    // The casts fit natives that return void. J and D pass the checks above, but no case takes
    // them, so a signature with either ends as not called.
    if (types.empty())
        reinterpret_cast<void(JNICALL*)(JNIEnv*, jclass)>(f)(env, cls);
    else if (types == "ZI")
        reinterpret_cast<void(JNICALL*)(JNIEnv*, jclass, jboolean, jint)>(f)(env, cls, Z(0), I(1));
    else if (types == "IL")
        reinterpret_cast<void(JNICALL*)(JNIEnv*, jclass, jint, jstring)>(f)(env, cls, I(0), L(1));
    else if (types == "IZI")
        reinterpret_cast<void(JNICALL*)(JNIEnv*, jclass, jint, jboolean, jint)>(f)(env, cls, I(0),
                                                                                   Z(1), I(2));
    else if (types == "L")
        reinterpret_cast<void(JNICALL*)(JNIEnv*, jclass, jstring)>(f)(env, cls, L(0));
    else if (types == "IIL")
        reinterpret_cast<void(JNICALL*)(JNIEnv*, jclass, jint, jint, jstring)>(f)(env, cls, I(0),
                                                                                  I(1), L(2));
    else if (types == "IILL") {
        jstring first = L(2);
        reinterpret_cast<void(JNICALL*)(JNIEnv*, jclass, jint, jint, jstring, jstring)>(f)(
            env, cls, I(0), I(1), first, L(3));
    } else
        called = false;
    // The native's strings end here, so one that needs its text later must copy it during the
    // call, as nativeToast does.
    for (jstring t : texts) deleteLocalRef(env, t);
    if (!called)
        problem = className + "." + name + native.signature + ": a signature the page cannot call";
    return called;
}

}  // namespace web

// Starting a VM in the browser hands out the page's (engine::EmbeddedJavaVM::start).
extern "C" JNIEXPORT jint JNICALL JNI_CreateJavaVM(JavaVM** vm, void** env, void*) {
    *vm = web::pageJavaVM();
    return (*vm)->GetEnv(env, JNI_VERSION_1_8);
}
