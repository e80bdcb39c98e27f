varying 1;
void main()
{
    gl_Position = ftransform();
}
