// Loads the app's native library as the Java VM does (every symbol bound at once) and looks up
// JNI_OnLoad, the function the VM calls first. Exit code 0 only when both work.
#include <dlfcn.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: phone_app_check <path of libzorvane.so>\n");
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "%s does not load: %s\n", argv[1], dlerror());
        return 1;
    }
    if (!dlsym(library, "JNI_OnLoad")) {
        std::fprintf(stderr, "%s has no JNI_OnLoad\n", argv[1]);
        return 1;
    }
    std::printf("consumer: %s loads and has JNI_OnLoad\n", argv[1]);
    return 0;
}
