/* Test equipment: built as a DLL of the other bitness than the tests, which
   therefore can never load it. */
int tallowmark_other_bitness(void)
{
    return 0;
}
