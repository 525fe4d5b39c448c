/* Test equipment: a DLL that imports nothing but the C runtime, built once of
   the tests' own bitness (a library that loads anywhere) and once of the
   other bitness (one the tests can never load). */
int tallowmark_tiny_library(void)
{
    return 0;
}
