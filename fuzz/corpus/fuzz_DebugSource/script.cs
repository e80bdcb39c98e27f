function a()
{
	echo($x);
}
