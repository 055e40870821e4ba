// The program that builds the precompiled header every test program reuses
// (cmake/KorvexTesting.cmake); it is never run.
int main() {
    return 0;
}
