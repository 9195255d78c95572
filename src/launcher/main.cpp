// The console launcher that starts Orrindel6 from its own folder. It is built as a target of its
// own so that the layout of the delivered programs stands; it does nothing yet.
int main()
{
    return 0;
}
