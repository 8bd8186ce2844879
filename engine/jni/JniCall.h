// One call of a static Java method by class path, name and signature, with C++ arguments
// (int, bool, long, double, C texts) turned into Java values and the result turned back.
// A failed look-up or a thrown Java exception yields the caller's fallback; every local
// reference made on the way is released.
#pragma once

#include <jni.h>

#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/jni/JniHelper.h"

namespace engine {

namespace jni_detail {

// Local references made for one call, released when the call is over.
class LocalRefs {
  public:
    explicit LocalRefs(JNIEnv* env) : _env(env) {}
    ~LocalRefs() {
        for (jobject ref : _refs) _env->DeleteLocalRef(ref);
    }
    LocalRefs(const LocalRefs&) = delete;
    LocalRefs& operator=(const LocalRefs&) = delete;

    void keep(jobject ref) {
        if (ref) _refs.push_back(ref);
    }
    JNIEnv* env() const { return _env; }

  private:
    JNIEnv* _env;
    std::vector<jobject> _refs;
};

inline jint toJava(LocalRefs&, int value) {
    return value;
}
inline jlong toJava(LocalRefs&, long value) {
    return value;
}
inline jdouble toJava(LocalRefs&, double value) {
    return value;
}
inline jboolean toJava(LocalRefs&, bool value) {
    return value ? JNI_TRUE : JNI_FALSE;
}
inline jstring toJava(LocalRefs& refs, const char* text) {
    jstring made = JniHelper::newString(refs.env(), text);
    refs.keep(made);
    return made;
}

}  // namespace jni_detail

// R is bool, int, long, double or std::string.
template <typename R, typename... Args>
R callStaticMethod(const char* className, const char* methodName, const char* signature, R fallback,
                   Args... args) {
    JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, className, methodName, signature)) return fallback;
    JNIEnv* env = info.env;
    jni_detail::LocalRefs refs(env);
    refs.keep(info.classID);
    const std::string where = std::string(className) + "." + methodName;
    // Arguments are made before the call so that a failure to make one stops it.
    const auto javaArgs = std::make_tuple(jni_detail::toJava(refs, args)...);
    if (JniHelper::clearException(env, where.c_str())) return fallback;
    const auto call = [&](auto member) {
        return std::apply(
            [&](auto... a) { return (env->*member)(info.classID, info.methodID, a...); }, javaArgs);
    };

    if constexpr (std::is_same_v<R, bool>) {
        const jboolean result = call(&JNIEnv::CallStaticBooleanMethod);
        if (JniHelper::clearException(env, where.c_str())) return fallback;
        return result == JNI_TRUE;
    } else if constexpr (std::is_same_v<R, int>) {
        const jint result = call(&JNIEnv::CallStaticIntMethod);
        if (JniHelper::clearException(env, where.c_str())) return fallback;
        return result;
    } else if constexpr (std::is_same_v<R, long>) {
        const jlong result = call(&JNIEnv::CallStaticLongMethod);
        if (JniHelper::clearException(env, where.c_str())) return fallback;
        return static_cast<long>(result);
    } else if constexpr (std::is_same_v<R, double>) {
        const jdouble result = call(&JNIEnv::CallStaticDoubleMethod);
        if (JniHelper::clearException(env, where.c_str())) return fallback;
        return result;
    } else {
        static_assert(std::is_same_v<R, std::string>, "unsupported Java result type");
        const jobject result = call(&JNIEnv::CallStaticObjectMethod);
        refs.keep(result);
        if (JniHelper::clearException(env, where.c_str())) return fallback;
        // A null text from Java reads as the fallback, which every caller copes with.
        if (!result) return fallback;
        return JniHelper::jstring2string(env, static_cast<jstring>(result));
    }
}

// The same for methods without a result.
template <typename... Args>
void callStaticVoidMethod(const char* className, const char* methodName, const char* signature,
                          Args... args) {
    JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, className, methodName, signature)) return;
    JNIEnv* env = info.env;
    jni_detail::LocalRefs refs(env);
    refs.keep(info.classID);
    const std::string where = std::string(className) + "." + methodName;
    const auto javaArgs = std::make_tuple(jni_detail::toJava(refs, args)...);
    if (JniHelper::clearException(env, where.c_str())) return;
    std::apply([&](auto... a) { env->CallStaticVoidMethod(info.classID, info.methodID, a...); },
               javaArgs);
    JniHelper::clearException(env, where.c_str());
}

}  // namespace engine
