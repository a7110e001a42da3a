// A small shared library the loader tests open: two exported functions and one counter.

extern "C" {

__attribute__((visibility("default"))) int PlTestLibraryAnswer()
{
    return 42;
}

__attribute__((visibility("default"))) int PlTestLibraryTwice(int nValue)
{
    return nValue * 2;
}
}
